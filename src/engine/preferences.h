#pragma once
// Key-value preferences: 32-bit integers, floats and strings, kept in one
// SQLite file (or in memory for headless and test runs).
//
// Sets land in memory at once (reads see them straight away) and reach the
// file in one transaction when the frame driver calls EndFrame(), so a crash
// or kill loses nothing set before the last completed frame. Save() flushes at
// once; the app calls it from its pause and quit handlers.
//
// A store that cannot be used never stops the game: a corrupt file is moved
// aside and the game starts from defaults; a file held by another process is
// left alone and this run keeps its preferences in memory only.
//
// Everything read back from the file is outside input: a stored value that is
// not a 32-bit integer, a float or a string reads as the default for every
// type. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Preferences {
public:
    // A throw-away store that lives in memory only.
    Preferences();
    // The store in the SQLite file at `path`; the file is created if missing.
    // When it cannot be used, falls back to memory (see persistent()).
    explicit Preferences(std::string path);
    // Flushes what is still buffered.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // `$XDG_DATA_HOME/zarnoth/prefs.sqlite`, else `~/.local/share/zarnoth/prefs.sqlite`;
    // creates the folder. Empty (with a warning) when neither variable gives an
    // absolute folder or the folder cannot be made.
    static std::string DefaultPath();
    // The same from given values of the two variables (null when unset).
    static std::string DefaultPathFor(const char* xdgDataHome, const char* home);

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // A key holds one value of one type: setting another type replaces it.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes this frame's changes in one transaction. Cheap when nothing
    // changed. The frame driver calls it once per frame, after World::Frame.
    void EndFrame();
    // Writes everything now and checkpoints the journal into the main file.
    void Save();

    // Whether values reach a file (false for in-memory and fallback stores).
    bool persistent() const { return db_ != nullptr; }
    // The file this store was asked to use (empty for in-memory).
    const std::string& path() const { return path_; }
    // Changes still waiting to reach the file (e.g. after a failed write).
    bool hasUnsavedChanges() const { return dirtyCount_ > 0 || clearAll_; }
    // The open file, for a service that keeps a table of its own beside
    // `prefs` (one process owns the file, so it cannot open a second
    // connection). None for in-memory and fallback stores.
    sqlite3* database() const { return db_; }
    // Those changes in a few words for a message, naming keys but never
    // values: "2 changes ('coin', 'level')".
    std::string UnsavedSummary() const;

private:
    // A stored value of a type we do not accept: the key exists, every read
    // gives the default, and the row stays untouched until the game sets it.
    struct Unreadable {};
    using Value = std::variant<Unreadable, int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool present = true;  // false: deleted, waiting for the flush
        bool dirty = false;
    };
    enum class OpenResult { Ok, Corrupt, Locked, Failed };

    static OpenResult Classify(int sqliteCode);
    void Open();
    OpenResult TryOpen(std::string& why);
    OpenResult Load(std::string& why);
    void Close();
    std::string MoveAside();
    const Value* Find(std::string_view key) const;
    Entry& Touch(std::string_view key);
    bool Flush();
    bool WriteEntry(const std::string& key, const Entry& e);

    std::string path_;
    std::map<std::string, Entry, std::less<>> entries_;
    size_t dirtyCount_ = 0;
    bool clearAll_ = false;
    bool writeFailing_ = false;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
};

}  // namespace engine
