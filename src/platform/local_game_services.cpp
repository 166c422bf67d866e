/*
 * Keeps the sign-in state, scores and achievements in memory, and mirrors the last two to SQLite
 * tables when the preferences supply a database. The constructor loads the tables once; after that
 * the getters and panels read the in-memory lists, while submitting and unlocking change memory
 * first and the database second. Results go back to callers through Post, which drops them once
 * the service is destroyed. Submitting, unlocking and showing a panel all need a sign-in that has
 * already taken effect.
 */
#include "platform/local_game_services.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/ui_button.h"
#include "engine/world.h"
#include "platform/overlay_builder.h"

namespace platform {

LocalGameServices::LocalGameServices(engine::World& world, engine::Preferences* prefs) : world_(world), prefs_(prefs) {
    LoadTables();
}

// Dropping the token first turns callbacks that are still queued into no-ops. The panel is
// destroyed only while world_ is the current world; otherwise just its address is compared and the
// object is not touched.
LocalGameServices::~LocalGameServices() {
    alive_.reset();
    if (engine::World::CurrentOrNull() == &world_)
        if (engine::GameObject* p = panel_.Get()) world_.Destroy(p);
}

// The closure holds only a weak reference to alive_, so it may outlive the service. Since fn is
// skipped once the token is gone, callers can capture this in it.
void LocalGameServices::Post(std::function<void()> fn) {
    std::weak_ptr<int> alive = alive_;
    world_.callbacks().Post([alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

void LocalGameServices::LoadTables() {
    sqlite3* db = prefs_ ? prefs_->database() : nullptr;
    if (!db) return;
    const char* create =
        "CREATE TABLE IF NOT EXISTS game_scores(board TEXT NOT NULL, score INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS game_achievements(id TEXT PRIMARY KEY);";
    if (sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::Log::Warning("game services: cannot keep scores in " + prefs_->path() + " (" + sqlite3_errmsg(db) +
                             "); this run keeps them in memory");
        return;
    }
    // Set only after both tables are known to exist; while it is false, Store skips the database
    // and reports success.
    tablesReady_ = true;
    sqlite3_stmt* st = nullptr;
    // Rows someone edited into another type are left out, not trusted.
    if (sqlite3_prepare_v2(db,
                           "SELECT board, score FROM game_scores WHERE typeof(board) = 'text' AND "
                           "typeof(score) = 'integer' ORDER BY board, score DESC, rowid",
                           -1, &st, nullptr) == SQLITE_OK) {
        // Rows arrive best first within a board, so the first ten are the ones to keep and the
        // rest are skipped. The typeof filter also shuts out NULL, for which sqlite3_column_text
        // returns a null pointer that std::string cannot take.
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string board(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            auto& scores = boards_[board];
            if (scores.size() < kScoresPerBoard) scores.push_back(sqlite3_column_int64(st, 1));
        }
    }
    // Finalizing a null statement does nothing, so this also covers a failed prepare.
    sqlite3_finalize(st);
    st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id FROM game_achievements WHERE typeof(id) = 'text' ORDER BY rowid", -1, &st,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            achievements_.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
}

// Runs one statement with text as ?1 and number as ?2. False means a prepare or step failed; the
// warning can then use prefs_, because the database came from it.
bool LocalGameServices::Store(const char* sql, const std::string& text, int64_t number) {
    sqlite3* db = prefs_ ? prefs_->database() : nullptr;
    if (!db || !tablesReady_) return true;  // memory only: nothing to fail
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(st, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
        // The achievement insert has no ?2: this bind then returns a range error, which is
        // ignored, and the step still runs.
        sqlite3_bind_int64(st, 2, number);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (!ok) engine::Log::Warning("game services: cannot write to " + prefs_->path());
    return ok;
}

void LocalGameServices::SignIn(std::function<void(bool)> onResult) {
    // There is no account on this device to refuse.
    Post([this, onResult = std::move(onResult)] {
        // Changes only when the posted function runs, so a score submitted before then is refused
        // as not signed in.
        signedIn_ = true;
        if (onResult) onResult(true);
    });
}

void LocalGameServices::SubmitScore(int64_t score, const std::string& leaderboard,
                                    std::function<void(bool, std::string)> onResult) {
    if (!signedIn_) {
        Post([onResult = std::move(onResult)] {
            if (onResult) onResult(false, "not signed in");
        });
        return;
    }
    auto& scores = boards_[leaderboard];
    // The list is in descending order, so the search uses greater, and a tie goes after its
    // equals: 30 added to 50, 30, 30, 10 lands at index 3. On a full board the lowest, latest
    // entry is then cut, which may be the new score itself.
    scores.insert(std::upper_bound(scores.begin(), scores.end(), score, std::greater<>()), score);
    if (scores.size() > kScoresPerBoard) scores.resize(kScoresPerBoard);
    // The trim runs only if the insert worked. Its order, score and then rowid, matches the one
    // LoadTables reads in. ok tells whether storing worked, not whether the score made the board.
    bool ok = Store("INSERT INTO game_scores(board, score) VALUES (?1, ?2)", leaderboard, score) &&
              Store("DELETE FROM game_scores WHERE board = ?1 AND rowid NOT IN (SELECT rowid FROM game_scores "
                    "WHERE board = ?1 ORDER BY score DESC, rowid LIMIT ?2)",
                    leaderboard, int64_t(kScoresPerBoard));
    Post([ok, leaderboard, onResult = std::move(onResult)] {
        if (onResult) onResult(ok, ok ? "score kept on this device in " + leaderboard : "the score could not be kept");
    });
}

void LocalGameServices::UnlockAchievement(const std::string& achievement, std::function<void(bool)> onResult) {
    bool ok = signedIn_;
    // Unlocking something already in the list writes nothing and still reports true.
    if (ok && std::find(achievements_.begin(), achievements_.end(), achievement) == achievements_.end()) {
        achievements_.push_back(achievement);
        ok = Store("INSERT OR IGNORE INTO game_achievements(id) VALUES (?1)", achievement, 0);
    }
    Post([ok, onResult = std::move(onResult)] {
        if (onResult) onResult(ok);
    });
}

std::vector<int64_t> LocalGameServices::Scores(const std::string& leaderboard) const {
    // Uses find because operator[] would add an empty board, and cannot be called on a const map.
    auto it = boards_.find(leaderboard);
    return it == boards_.end() ? std::vector<int64_t>{} : it->second;
}

void LocalGameServices::ShowLeaderboards() {
    if (!signedIn_) return;
    std::vector<std::string> lines;
    // Boards come in name order, as the map keeps them, and the ranks restart at 1 for each.
    for (const auto& [board, scores] : boards_) {
        lines.push_back(board);
        for (size_t i = 0; i < scores.size(); ++i) lines.push_back(std::to_string(i + 1) + ".  " + std::to_string(scores[i]));
    }
    if (lines.empty()) lines.push_back("No scores yet");
    ShowPanel("Leaderboards", lines);
}

void LocalGameServices::ShowAchievements() {
    if (!signedIn_) return;
    // A copy, so the placeholder line never ends up among the real achievements.
    std::vector<std::string> lines = achievements_;
    if (lines.empty()) lines.push_back("No achievements yet");
    ShowPanel("Achievements", lines);
}

bool LocalGameServices::panelOpen() const {
    engine::GameObject* p = panel_.Get();
    return p && p->activeSelf();
}

void LocalGameServices::ClosePanel() {
    if (engine::GameObject* p = panel_.Get()) world_.Destroy(p);
    panel_ = {};
}

void LocalGameServices::ShowPanel(const std::string& title, const std::vector<std::string>& lines) {
    // Closing first means that at most one panel is tracked, whichever list it shows.
    ClosePanel();
    engine::GameObject* root = OverlayBuilder::Canvas(world_, "GameServicesPanel", kSortingOrder);
    panel_ = root->handle();
    engine::GameObject* back = OverlayBuilder::Box(*root, "Background", {0, 0}, {1, 1}, {0.03f, 0.05f, 0.1f, 0.96f});
    OverlayBuilder::Text(*back, "Title", title, 80, {0.05f, 0.88f}, {0.95f, 0.96f});
    std::string body;
    for (const std::string& line : lines) body += line + "\n";
    OverlayBuilder::Text(*back, "Entries", body, 52, {0.1f, 0.2f}, {0.9f, 0.86f}, engine::TextAlignment::UpperLeft);
    // The button can outlive the service when the destructor leaves the panel alone, so the
    // listener checks the token before using this.
    std::weak_ptr<int> alive = alive_;
    OverlayBuilder::Button(*back, "GameServicesClose", "Close", {0.3f, 0.06f}, {0.7f, 0.14f}, {0.5f, 0.15f, 0.15f, 1})
        ->AddListener([alive, this](engine::UiButton&) {
            if (!alive.expired()) ClosePanel();
        });
}

}  // namespace platform
