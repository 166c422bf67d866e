#include "engine/preferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Long enough to ride out a checkpoint by a tool peeking at the file, short
// enough that a second copy of the game does not sit on a black screen.
constexpr int kBusyTimeoutMs = 250;

// The one table. `value` has no declared type on purpose: the column keeps
// whatever storage class was written, and that class is the value's type.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

std::string Quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '\'';
    out += s;
    out += '\'';
    return out;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// An empty or missing file becomes a fresh store; anything else must start
// with the database header.
bool LooksLikeDatabase(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec || size == 0) return true;
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char header[sizeof kMagic] = {};
    std::ifstream in(path, std::ios::binary);
    // Unreadable for other reasons (permissions): let the open report it.
    if (!in) return true;
    return in.read(header, sizeof header) && std::memcmp(header, kMagic, sizeof kMagic) == 0;
}

}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(std::string path) : path_(std::move(path)) { Open(); }

Preferences::~Preferences() {
    Flush();
    Close();
}

// --- paths -------------------------------------------------------------------

std::string Preferences::DefaultPath() {
    return DefaultPathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string Preferences::DefaultPathFor(const char* xdgDataHome, const char* home) {
    // Relative values are invalid for the data-home variable; ignore them as
    // other programs do rather than scatter files under the working folder.
    fs::path base;
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        base = xdgDataHome;
    else if (home && *home && fs::path(home).is_absolute())
        base = fs::path(home) / ".local" / "share";
    else {
        Log::Warning("preferences: no data folder (neither XDG_DATA_HOME nor HOME is an absolute path)");
        return {};
    }
    std::error_code ec;
    fs::create_directories(base, ec);
    fs::path dir = base / "zarnoth";
    // Our own folder is private to the user.
    if (::mkdir(dir.c_str(), 0700) != 0 && !fs::is_directory(dir, ec)) {
        Log::Warning("preferences: cannot create the folder " + dir.string());
        return {};
    }
    return (dir / "prefs.sqlite").string();
}

// --- opening -----------------------------------------------------------------

void Preferences::Open() {
    std::string why;
    OpenResult result = TryOpen(why);
    if (result == OpenResult::Ok) return;
    Close();
    if (result == OpenResult::Corrupt) {
        std::string movedTo = MoveAside();
        if (movedTo.empty()) {
            Log::Warning("preferences: store " + path_ + " is unreadable (" + why +
                         ") and could not be moved aside; keeping preferences in memory only");
            return;
        }
        Log::Warning("preferences: store " + path_ + " is unreadable (" + why + "); moved it to " +
                     movedTo + " and starting from defaults");
        result = TryOpen(why);
        if (result == OpenResult::Ok) return;
        Close();
    }
    // Never move a file someone else holds: it is probably a healthy store in
    // use by another copy of the game, and that copy keeps the progress.
    if (result == OpenResult::Locked)
        Log::Warning("preferences: store " + path_ +
                     " is in use by another process; keeping preferences in memory only");
    else
        Log::Warning("preferences: cannot use store " + path_ + " (" + why +
                     "); keeping preferences in memory only");
}

Preferences::OpenResult Preferences::Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return OpenResult::Corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return OpenResult::Locked;
        default: return OpenResult::Failed;
    }
}

Preferences::OpenResult Preferences::TryOpen(std::string& why) {
    auto fail = [&](int rc) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return Classify(rc);
    };

    // Only a regular file (or none yet) can be a store. Anything else (a
    // device, a folder, a pipe, a path that loops) is refused before the
    // library sees it, which would leave a journal beside it.
    std::error_code ec;
    fs::file_status status = fs::status(path_, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        why = ec.message();
        return OpenResult::Failed;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        why = "not a regular file";
        return OpenResult::Failed;
    }
    if (fs::path parent = fs::path(path_).parent_path(); !parent.empty()) fs::create_directories(parent, ec);

    // Garbage is turned away before the library sees it: on a failed open it
    // may tidy up a journal beside the file, and that journal is part of what
    // we keep.
    if (!LooksLikeDatabase(path_)) {
        why = "not a database";
        return OpenResult::Corrupt;
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // One owner at a time: the lock is taken at the first read below
    // and held until close, so a second copy of the game finds the store busy
    // instead of interleaving its writes with ours. It also keeps the journal's
    // index in our own memory, so there is no -shm file to go stale.
    if ((rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return OpenResult::Failed;
    }

    // Look before touching: nothing below may write to a file that turns out
    // to be damaged, so the copy moved aside keeps its bytes.
    std::string check;
    rc = sqlite3_exec(
        db_, "PRAGMA quick_check(3)",
        [](void* out, int n, char** values, char**) {
            auto* s = static_cast<std::string*>(out);
            if (s->empty() && n > 0 && values[0]) *s = values[0];
            return 0;
        },
        &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        // One line in the log, however much the check found.
        for (size_t at; (at = check.find('\n')) != std::string::npos;) check.replace(at, 1, "; ");
        why = "integrity check failed: " + check;
        return OpenResult::Corrupt;
    }

    // A table of ours in a shape we do not know is as unusable as garbage.
    struct Shape {
        int columns = 0;
        bool key = false, value = false;
    } shape;
    rc = sqlite3_exec(
        db_, "PRAGMA table_info(prefs)",
        [](void* out, int n, char** values, char** names) {
            auto* s = static_cast<Shape*>(out);
            std::string_view name, pk;
            for (int i = 0; i < n; ++i) {
                if (std::string_view(names[i]) == "name" && values[i]) name = values[i];
                if (std::string_view(names[i]) == "pk" && values[i]) pk = values[i];
            }
            ++s->columns;
            if (name == "key" && pk == "1") s->key = true;
            if (name == "value" && pk == "0") s->value = true;
            return 0;
        },
        &shape, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (shape.columns != 0 && (shape.columns != 2 || !shape.key || !shape.value)) {
        why = "the prefs table has an unexpected shape";
        return OpenResult::Corrupt;
    }
    // We never make triggers or views. One found here was made by hand, and
    // a trigger would run at our writes (one that deletes rows would wipe the
    // progress at every save): the file is not ours to write to.
    int foreign = 0;
    rc = sqlite3_exec(
        db_, "SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')",
        [](void* out, int n, char** values, char**) {
            if (n > 0 && values[0]) *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &foreign, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (foreign != 0) {
        why = "the store carries triggers or views";
        return OpenResult::Corrupt;
    }

    // WAL with synchronous=NORMAL: a commit has written its frames to the
    // journal file before it returns, so it survives a kill of the process (the
    // kernel holds the data). Only power loss can drop the last commits; Save()
    // checkpoints, which syncs, to cover that at pause and quit.
    std::string mode;
    rc = sqlite3_exec(
        db_, "PRAGMA journal_mode=WAL",
        [](void* out, int n, char** values, char**) {
            if (n > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &mode, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != "wal")
        Log::Warning("preferences: store " + path_ + " cannot use a write-ahead journal; using " + mode);
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    if (shape.columns == 0 && (rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM prefs"},
    };
    for (auto& s : statements)
        if ((rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr)) != SQLITE_OK)
            return fail(rc);
    return Load(why);
}

Preferences::OpenResult Preferences::Load(std::string& why) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
    auto unreadable = [&](std::string_view key, const char* what) {
        Log::Warning("preferences: ignoring the stored value of " + Quote(key) + " in " + path_ + ": " + what);
        return Value{Unreadable{}};
    };
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(select);
        if (rc != SQLITE_ROW) break;
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            Log::Warning("preferences: ignoring a row without a text key in " + path_);
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        size_t(sqlite3_column_bytes(select, 0)));
        Value value;
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 i = sqlite3_column_int64(select, 1);
                if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
                    value = unreadable(key, "integer out of 32-bit range");
                else
                    value = int32_t(i);
                break;
            }
            case SQLITE_FLOAT: {
                double d = sqlite3_column_double(select, 1);
                // Infinities may be genuine; a finite double no float can hold is not ours.
                if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX))
                    value = unreadable(key, "number out of float range");
                else
                    value = float(d);
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                value = std::string(text, size_t(sqlite3_column_bytes(select, 1)));
                break;
            }
            default: value = unreadable(key, "not an integer, float or string"); break;
        }
        entries_.insert_or_assign(std::move(key), Entry{std::move(value)});
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        sqlite3_finalize(select);
        entries_.clear();
        return Classify(rc);
    }
    sqlite3_finalize(select);
    return OpenResult::Ok;
}

void Preferences::Close() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::string Preferences::MoveAside() {
    // Keep the bad file (and its journal) beside the new one: it may still hold
    // progress someone can recover by hand.
    for (int n = 1; n < 10000; ++n) {
        std::string target = path_ + ".corrupt-" + std::to_string(n);
        if (Exists(target) || Exists(target + "-wal") || Exists(target + "-shm")) continue;
        std::error_code ec;
        fs::rename(path_, target, ec);
        if (ec) return {};
        for (const char* suffix : {"-wal", "-shm"})
            if (Exists(path_ + suffix)) fs::rename(path_ + suffix, target + suffix, ec);
        return target;
    }
    return {};
}

// --- values --------------------------------------------------------------------

const Preferences::Value* Preferences::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.present ? &it->second.value : nullptr;
}

Preferences::Entry& Preferences::Touch(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    Entry& e = it->second;
    e.present = true;
    // An in-memory store has nothing to write, so it tracks nothing.
    if (db_ && !e.dirty) {
        e.dirty = true;
        ++dirtyCount_;
    }
    return e;
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* v = Find(key);
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int32_t value) { Touch(key).value = value; }

void Preferences::SetFloat(std::string_view key, float value) { Touch(key).value = value; }

void Preferences::SetString(std::string_view key, std::string_view value) {
    Value& v = Touch(key).value;
    if (auto* s = std::get_if<std::string>(&v))
        s->assign(value);
    else
        v.emplace<std::string>(value);
}

bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.present) return;
    if (!db_) {
        entries_.erase(it);
        return;
    }
    // Keep the entry as a marker until the flush has deleted the row.
    Touch(key).present = false;
}

void Preferences::DeleteAll() {
    entries_.clear();
    dirtyCount_ = 0;
    clearAll_ = db_ != nullptr;
}

// --- writing -----------------------------------------------------------------

std::string Preferences::UnsavedSummary() const {
    // Keys only: values are never logged.
    constexpr size_t kNamed = 8;
    std::vector<const std::string*> keys;
    for (const auto& [key, e] : entries_)
        if (e.dirty) keys.push_back(&key);
    std::string out;
    if (clearAll_) out = "deleting every key";
    if (!keys.empty()) {
        if (!out.empty()) out += " and ";
        out += std::to_string(keys.size()) + (keys.size() == 1 ? " change (" : " changes (");
        for (size_t i = 0; i < keys.size() && i < kNamed; ++i) out += (i ? ", " : "") + Quote(*keys[i]);
        if (keys.size() > kNamed) out += ", and " + std::to_string(keys.size() - kNamed) + " more";
        out += ")";
    }
    return out.empty() ? "nothing" : out;
}

void Preferences::EndFrame() {
    if (hasUnsavedChanges()) Flush();
}

void Preferences::Save() {
    if (!Flush() || !db_) return;
    // The checkpoint syncs the journal and the main file, so what was saved at
    // pause or quit survives power loss too, not just a kill.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Warning("preferences: could not checkpoint " + path_ + " (" + sqlite3_errmsg(db_) + ")");
}

bool Preferences::WriteEntry(const std::string& key, const Entry& e) {
    sqlite3_stmt* s = e.present ? upsert_ : erase_;
    sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (e.present) {
        if (auto* i = std::get_if<int32_t>(&e.value))
            sqlite3_bind_int(s, 2, *i);
        else if (auto* f = std::get_if<float>(&e.value))
            sqlite3_bind_double(s, 2, double(*f));
        else if (auto* str = std::get_if<std::string>(&e.value))
            sqlite3_bind_text(s, 2, str->data(), int(str->size()), SQLITE_STATIC);
        else {
            // Unreadable values are never set by the game, so never dirty.
            sqlite3_clear_bindings(s);
            return true;
        }
    }
    bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool Preferences::Flush() {
    if (!hasUnsavedChanges()) return true;
    if (!db_) {
        dirtyCount_ = 0;
        clearAll_ = false;
        return true;
    }
    auto run = [](sqlite3_stmt* s) {
        bool ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return ok;
    };
    bool ok = run(begin_);
    if (ok && clearAll_) ok = run(eraseAll_);
    for (auto it = entries_.begin(); ok && it != entries_.end(); ++it)
        if (it->second.dirty) ok = WriteEntry(it->first, it->second);
    if (ok) ok = run(commit_);
    if (!ok) {
        // Keep everything in memory and dirty: the next flush tries again. Warn
        // once per failing spell rather than every frame.
        if (!writeFailing_)
            Log::Warning("preferences: could not write to " + path_ + " (" + sqlite3_errmsg(db_) +
                         "); keeping changes in memory and retrying");
        writeFailing_ = true;
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    }
    if (writeFailing_) Log::Info("preferences: writing to " + path_ + " works again");
    writeFailing_ = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.present) {
            it = entries_.erase(it);
            continue;
        }
        it->second.dirty = false;
        ++it;
    }
    dirtyCount_ = 0;
    clearAll_ = false;
    return true;
}

}  // namespace engine
