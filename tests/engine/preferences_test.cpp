/*
 * Checks the preference store through its public calls and through the SQLite file behind it,
 * which helpers build, damage and read back without the store. The fixture gives each test its own
 * temporary directory, and the value tests run twice, once in memory and once on a file. Changes
 * wait in the store until EndFrame, Save or the destructor flushes them, so tests close or kill
 * one store and open another on the same path to see what reached the disk. Crash and
 * write-failure tests run the store in a forked child and report by exit code or signal, because a
 * gtest failure recorded there would not reach the parent.
 */
#include "engine/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that files can be compared byte for byte. A file that cannot be opened gives
// an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content, so no tail of a longer old file remains. The stream closes on
// return, which puts the bytes in the file before a store opens it.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Raw access to a store file, the way a tampering user or an older build would write it.
void RawExec(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ only leaves this function, which is why it returns void; the calling test carries
    // on unless it checks for itself.
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before SQLite frees it, and the connection is closed before the result
    // is asserted, so a failing statement does not leave the file open.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Runs `body` in a child process and returns how it ended (a wait status).
template <class F>
int InChild(F body) {
    // Empties the stdio buffers first, so the child does not inherit pending output that it could
    // print a second time.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        body();
        // Without this the child would return into the test and go on running the suite beside the
        // parent. _exit also skips static destructors and exit handlers, which are the parent's to
        // run.
        _exit(0);
    }
    int status = 0;
    // The raw status has to be taken apart with WIFEXITED or WIFSIGNALED before an exit code or
    // signal number is read from it.
    waitpid(pid, &status, 0);
    return status;
}

// Only the directory exists after SetUp. The file member is just a path, so a test can put a
// prepared file there or let the store create one.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zarnoth-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir / "prefs.sqlite";
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory order is unspecified, and callers compare whole listings with ==.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir, file;
};

// The same behaviour whether or not a file sits behind the store.
class PreferencesValues : public PreferencesTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The base must run first, because the file path is built from the directory it makes.
        PreferencesTest::SetUp();
        prefs = GetParam() ? std::make_unique<Preferences>(file.string()) : std::make_unique<Preferences>();
        // Without this check a store that fell back to memory would let the File variant pass
        // without touching a file.
        ASSERT_EQ(prefs->persistent(), GetParam());
    }
    void TearDown() override {
        // The store goes before the directory, since its destructor may still flush to the file.
        prefs.reset();
        PreferencesTest::TearDown();
    }
    std::unique_ptr<Preferences> prefs;
};

}  // namespace

TEST_P(PreferencesValues, MissingKeysReadAsTheDefault) {
    Preferences& p = *prefs;
    EXPECT_FALSE(p.HasKey("Score"));
    EXPECT_EQ(p.GetInt("Score"), 0);
    EXPECT_EQ(p.GetInt("Score", -5), -5);
    EXPECT_EQ(p.GetFloat("Score"), 0.0f);
    EXPECT_EQ(p.GetFloat("Score", 2.5f), 2.5f);
    EXPECT_EQ(p.GetString("Score"), "");
    EXPECT_EQ(p.GetString("Score", "none"), "none");
}

// A set replaces both value and type, and a getter of another type returns the caller's default
// instead of converting. After SetFloat("k", 0.25f), GetInt("k", 1) gives 1, not a truncated 0.
TEST_P(PreferencesValues, AKeyHoldsOneValueOfOneType) {
    Preferences& p = *prefs;
    p.SetInt("k", 42);
    EXPECT_TRUE(p.HasKey("k"));
    EXPECT_EQ(p.GetInt("k", 1), 42);
    EXPECT_EQ(p.GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(p.GetString("k", "d"), "d");

    p.SetFloat("k", 0.25f);
    EXPECT_EQ(p.GetInt("k", 1), 1);
    EXPECT_EQ(p.GetFloat("k", 1.5f), 0.25f);
    EXPECT_EQ(p.GetString("k", "d"), "d");

    p.SetString("k", "text");
    EXPECT_EQ(p.GetInt("k", 1), 1);
    EXPECT_EQ(p.GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(p.GetString("k", "d"), "text");

    p.SetInt("k", -7);
    EXPECT_EQ(p.GetInt("k"), -7);
    EXPECT_EQ(p.GetString("k", "d"), "d");
    // The value is read on both sides of the flush, so the pending and the stored state must
    // agree.
    p.EndFrame();
    EXPECT_EQ(p.GetInt("k"), -7);
}

TEST_P(PreferencesValues, DeleteOneAndDeleteAll) {
    Preferences& p = *prefs;
    p.SetInt("a", 1);
    p.SetFloat("b", 2);
    p.SetString("c", "3");
    // Flushed here so that the deletes below act on stored rows and not only on pending sets.
    p.EndFrame();

    p.DeleteKey("a");
    p.DeleteKey("never-set");
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_EQ(p.GetInt("a", 9), 9);
    EXPECT_TRUE(p.HasKey("b"));
    p.EndFrame();
    EXPECT_FALSE(p.HasKey("a"));

    // Deleted and set again in one frame: the set wins.
    p.DeleteKey("b");
    p.SetFloat("b", 4);
    p.EndFrame();
    EXPECT_EQ(p.GetFloat("b"), 4.0f);

    // The wipe hides older keys at once, while "d", set after it in the same frame, must survive.
    // The flush therefore has to keep that order.
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("b"));
    EXPECT_FALSE(p.HasKey("c"));
    p.SetInt("d", 5);
    EXPECT_TRUE(p.HasKey("d"));
    p.EndFrame();
    EXPECT_FALSE(p.HasKey("c"));
    EXPECT_EQ(p.GetInt("d"), 5);
    EXPECT_FALSE(p.hasUnsavedChanges());
}

// The flag becomes a readable suffix, so a failure names the File or Memory variant.
INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesValues, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_F(PreferencesTest, ValuesPersistAcrossReopen) {
    // The explicit length carries the string past its embedded NUL, where a plain const char*
    // would stop. Eleven bytes run up to the space, three encode the star, and the fifteenth is
    // the literal's own terminator, so the value ends in a NUL too.
    const std::string odd = std::string("nul\0inside \xE2\x98\x85", 15);
    // The quote in this key would end an SQL literal if the key were pasted into a statement; it
    // reads back intact only when handled as data.
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    {
        Preferences p(file.string());
        ASSERT_TRUE(p.persistent());
        p.SetInt("max", std::numeric_limits<int32_t>::max());
        p.SetInt("min", std::numeric_limits<int32_t>::min());
        p.SetFloat("tenth", 0.1f);
        p.SetFloat("big", FLT_MAX);
        // Infinity is a legal float and must come back, unlike the finite 1e300 that
        // StoredValuesAreUntrusted expects to be refused.
        p.SetFloat("inf", -std::numeric_limits<float>::infinity());
        p.SetString("odd", odd);
        p.SetString(hostileKey, "v");
        p.SetString("", "empty key");
        p.SetInt("gone", 3);
        // Puts "gone" in the file first, so the delete that follows has a stored row to remove.
        p.EndFrame();
        p.DeleteKey("gone");
        p.SetInt("unflushed", 11);  // the destructor flushes it
    }
    Preferences p(file.string());
    ASSERT_TRUE(p.persistent());
    EXPECT_EQ(p.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(p.GetInt("min"), std::numeric_limits<int32_t>::min());
    // Exact comparison is right here: a float widened to SQLite's double and narrowed again keeps
    // its value.
    EXPECT_EQ(p.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(p.GetFloat("big"), FLT_MAX);
    EXPECT_EQ(p.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(p.GetString("odd"), odd);
    EXPECT_EQ(p.GetString(hostileKey), "v");
    EXPECT_EQ(p.GetString(""), "empty key");
    EXPECT_FALSE(p.HasKey("gone"));
    EXPECT_EQ(p.GetInt("unflushed"), 11);
}

TEST_F(PreferencesTest, DeleteAllReachesTheFile) {
    {
        Preferences p(file.string());
        p.SetInt("old1", 1);
        p.SetInt("old2", 2);
        p.EndFrame();
        p.DeleteAll();
        // Shares a frame with DeleteAll, so the file must lose both old rows and still gain this
        // one.
        p.SetInt("new", 3);
        p.EndFrame();
    }
    Preferences p(file.string());
    EXPECT_FALSE(p.HasKey("old1"));
    EXPECT_FALSE(p.HasKey("old2"));
    EXPECT_EQ(p.GetInt("new"), 3);
}

TEST_F(PreferencesTest, SetsFlushedByEndFrameOrSaveSurviveSigkill) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save" : "EndFrame");
        // The second pass must not find values that the first one stored.
        fs::remove(file);
        int status = InChild([&] {
            Preferences p(file.string());
            // A plain exit fails the WIFSIGNALED check below, so a child that never had a file
            // cannot pass for one that was killed.
            if (!p.persistent()) _exit(3);
            p.SetInt("coins", 1234);
            p.SetFloat("volume", 0.75f);
            p.SetString("name", "pilot");
            p.EndFrame();
            // A later frame that replaces, deletes and adds.
            p.SetInt("coins", 1300);
            p.SetInt("stage", 4);
            p.SetInt("tmp", 1);
            p.EndFrame();
            p.DeleteKey("tmp");
            p.SetString("last", "frame");
            if (save)
                p.Save();
            else
                p.EndFrame();
            // SIGKILL ends the process with the store still alive. No destructor runs, so the
            // parent can find only what EndFrame or Save had already written.
            raise(SIGKILL);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with status " << status;
        ASSERT_EQ(WTERMSIG(status), SIGKILL);

        LogCapture log;
        Preferences p(file.string());
        ASSERT_TRUE(p.persistent());
        EXPECT_EQ(p.GetInt("coins"), 1300);
        EXPECT_EQ(p.GetFloat("volume"), 0.75f);
        EXPECT_EQ(p.GetString("name"), "pilot");
        EXPECT_EQ(p.GetInt("stage"), 4);
        EXPECT_FALSE(p.HasKey("tmp"));
        EXPECT_EQ(p.GetString("last"), "frame");
        // Opening after a kill must be quiet: whatever the dead process left behind is not to be
        // reported as a problem.
        EXPECT_EQ(log.Count(LogType::Warning), 0);
    }
}

namespace {
// The maker has to leave a file at the given path, because the test reads its bytes before the
// store opens it.
struct CorruptCase {
    const char* name;
    void (*make)(const fs::path& file);
};

void MakeGarbage(const fs::path& file) {
    std::string bytes;
    // A fixed pattern keeps the case repeatable. It starts with byte 11, so it cannot be taken for
    // SQLite's text header.
    for (int i = 0; i < 5000; ++i) bytes += char(i * 37 + 11);
    WriteBytes(file, bytes);
    // Makes hadWal true in the test, which then expects this side file to move along with the main
    // one.
    WriteBytes(file.string() + "-wal", "stale journal bytes");
}

void MakeWrongShape(const fs::path& file) {
    // This is a valid database with a table of the expected name, so only a look at its columns
    // can reject it. The row 'a' lets the test see that nothing was taken over.
    RawExec(file, "CREATE TABLE prefs (name TEXT, amount INTEGER, note TEXT); INSERT INTO prefs VALUES ('a', 1, 'b');");
}

void MakeSmallStore(const fs::path& file) {
    // Writes 'key1' to 'key2000', each with a 200-character value. That is at least 400,000 bytes,
    // well over the 32,768 that MakeDamagedPages requires.
    RawExec(file,
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
            " INSERT INTO prefs SELECT 'key' || i, printf('%0200d', i) FROM n;");
}

void MakeDamagedPages(const fs::path& file) {
    MakeSmallStore(file);
    std::string bytes = ReadBytes(file);
    // Keeps the writes below in bounds: the last lands at 7 * 4096 + 63 = 28,735. The first lands
    // at 2 * 4096 = 8,192, far behind the header.
    ASSERT_GT(bytes.size(), 8 * 4096u);
    // Scribble over the middle of a few b-tree pages, leaving the header alone.
    for (size_t page = 2; page < 8; ++page)
        for (size_t i = 0; i < 64; ++i) bytes[page * 4096 + i] = char(0xA5 ^ i);
    WriteBytes(file, bytes);
}

// Well-formed pages, but the header points the free-page list into a live
// table, so only the check finds it.
void MakeBadFreeList(const fs::path& file) {
    MakeSmallStore(file);
    std::string bytes = ReadBytes(file);
    const unsigned char trunk[8] = {0, 0, 0, 2, 0, 0, 0, 1};  // first trunk page 2, one free page
    // SQLite's header holds the first free-list page at offset 32 and the free-page count at
    // offset 36, both as big-endian 32-bit numbers, so these eight bytes replace the pair.
    std::copy(std::begin(trunk), std::end(trunk), bytes.begin() + 32);
    WriteBytes(file, bytes);
}

// Hand-made schema objects: a trigger that empties the table at every write
// would wipe the progress at each save; a view is no less foreign.
void MakeWipingTrigger(const fs::path& file) {
    MakeSmallStore(file);
    // Created after the rows are in, so the trigger has not fired yet and the file still holds all
    // 2000 of them.
    RawExec(file, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
}

void MakeView(const fs::path& file) {
    MakeSmallStore(file);
    RawExec(file, "CREATE VIEW peek AS SELECT key FROM prefs;");
}
}  // namespace

TEST_F(PreferencesTest, CorruptStoreIsMovedAsideAndDefaultsApply) {
    const CorruptCase cases[] = {
        {"garbage", MakeGarbage},
        {"wrong table shape", MakeWrongShape},
        {"damaged pages", MakeDamagedPages},
        {"failed check", MakeBadFreeList},
        {"trigger on the table", MakeWipingTrigger},
        {"view on the table", MakeView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty directory, which leaves the ".corrupt-1" name free.
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make(file);
        // Taken before the store opens, because opening moves the file away.
        const std::string original = ReadBytes(file);
        const bool hadWal = fs::exists(file.string() + "-wal");
        const std::string moved = file.string() + ".corrupt-1";
        {
            LogCapture log;
            Preferences p(file.string());
            EXPECT_TRUE(p.persistent());
            EXPECT_EQ(log.Count(LogType::Warning), 1);
            EXPECT_TRUE(log.Contains(moved)) << (log.messages().empty() ? "" : log.messages()[0].message);
            EXPECT_FALSE(p.HasKey("a"));
            EXPECT_FALSE(p.HasKey("key1"));
            // Never flushed by hand; the destructor writes it at the end of this block, and the
            // next store reads it back.
            p.SetInt("fresh", 1);
        }
        // Compared inside EXPECT_TRUE so that a mismatch prints the short note and not the whole
        // binary content.
        EXPECT_TRUE(ReadBytes(moved) == original) << "the moved file changed";
        EXPECT_EQ(fs::exists(moved + "-wal"), hadWal);

        // The fresh store works, and the next bad file takes the next free name.
        {
            LogCapture log;
            Preferences p(file.string());
            EXPECT_EQ(log.Count(LogType::Warning), 0);
            EXPECT_EQ(p.GetInt("fresh"), 1);
        }
        // Spoils the store that has just worked. The first moved file must stay untouched while
        // this one takes the next number.
        WriteBytes(file, "not a database, again, and long enough to have a header of sorts....................");
        LogCapture log;
        Preferences p(file.string());
        EXPECT_TRUE(log.Contains(file.string() + ".corrupt-2"));
        EXPECT_TRUE(ReadBytes(moved) == original) << "the moved file changed";
        EXPECT_FALSE(p.HasKey("fresh"));
    }
}

TEST_F(PreferencesTest, StoredValuesAreUntrusted) {
    RawExec(file,
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO prefs VALUES"
            " ('int', 7), ('min', -2147483648), ('max', 2147483647),"
            " ('over', 2147483648), ('under', -2147483649), ('huge', 1099511627776),"
            " ('real', 0.5), ('toobig', 1e300), ('text', 'hi'),"
            " ('blob', x'00ff10'), ('null', NULL);");
    LogCapture log;
    // The optional lets the test close the store midway while the log capture lives on.
    std::optional<Preferences> store;
    store.emplace(file.string());
    Preferences& p = *store;
    ASSERT_TRUE(p.persistent());

    struct Expect {
        const char* key;
        int32_t i;
        float f;
        const char* s;
    };
    // The defaults passed are -1, -1 and "d", so those values mark a getter that found nothing
    // usable. For example, 2147483648 is one above INT32_MAX and must read as -1, not wrap to
    // INT32_MIN.
    const Expect table[] = {
        {"int", 7, -1, "d"},       {"min", INT32_MIN, -1, "d"}, {"max", INT32_MAX, -1, "d"},
        {"over", -1, -1, "d"},     {"under", -1, -1, "d"},      {"huge", -1, -1, "d"},
        {"real", -1, 0.5f, "d"},   {"toobig", -1, -1, "d"},     {"text", -1, -1, "hi"},
        {"blob", -1, -1, "d"},     {"null", -1, -1, "d"},
    };
    for (const auto& e : table) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(p.GetInt(e.key, -1), e.i);
        EXPECT_EQ(p.GetFloat(e.key, -1), e.f);
        EXPECT_EQ(p.GetString(e.key, "d"), e.s);
    }
    // Each rejected row is reported by key, and the file is not thrown away.
    EXPECT_EQ(log.Count(LogType::Warning), 6);
    // Of the eleven rows, int, min, max, real and text are usable, which leaves these six. The
    // total still stands at six after three reads of every key, so reading adds no warnings.
    for (const char* key : {"'over'", "'under'", "'huge'", "'toobig'", "'blob'", "'null'"})
        EXPECT_TRUE(log.Contains(key)) << key;
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));

    // The key is there; only its value is refused.
    EXPECT_TRUE(p.HasKey("blob"));

    // A bad row can be overwritten; the others stay in the file as they were.
    p.SetInt("over", 5);
    p.EndFrame();
    EXPECT_EQ(p.GetInt("over"), 5);
    // Closes the store before the path is opened again, and the cleared log then counts only what
    // the second open reports: five, as "over" now holds a good value.
    store.reset();
    log.Clear();
    Preferences again(file.string());
    EXPECT_EQ(again.GetInt("over"), 5);
    EXPECT_EQ(log.Count(LogType::Warning), 5);
}

TEST_F(PreferencesTest, StoreHeldByAnotherProcessFallsBackToMemory) {
    // The first pipe tells the parent that the child has its store open; the second keeps the
    // child waiting until the parent has finished its checks.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        {
            Preferences holder(file.string());
            holder.SetInt("owner", 1);
            holder.EndFrame();
            char c = holder.persistent() ? 'y' : 'n';
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);
        }
        // The block above has already destroyed the holder and let go of the file; _exit itself
        // runs no destructors.
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 instead of blocking forever.
    close(ready[1]);
    close(release[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        LogCapture log;
        Preferences p(file.string());
        EXPECT_FALSE(p.persistent());
        EXPECT_EQ(log.Count(LogType::Warning), 1);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_FALSE(p.HasKey("owner"));
        // Works as a throw-away store.
        p.SetInt("guest", 2);
        p.Save();
        EXPECT_EQ(p.GetInt("guest"), 2);
    }
    (void)!write(release[1], &c, 1);
    int status = 0;
    // The child must be gone before the listing is checked, since its store is closed only on the
    // way out.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(ready[0]);
    close(release[1]);

    // Nothing was moved, and the owner's store is intact.
    EXPECT_EQ(Listing(), std::vector<std::string>{"prefs.sqlite"});
    Preferences p(file.string());
    EXPECT_EQ(p.GetInt("owner"), 1);
    EXPECT_FALSE(p.HasKey("guest"));
}

TEST_F(PreferencesTest, FailedWritesStayInMemoryAndAreRetried) {
    const std::string big(256 * 1024, 'x');
    // The file-size limit stands in for a full disk, in a child so the limit
    // and its signal stay there.
    int status = InChild([&] {
        LogCapture log;
        Preferences p(file.string());
        if (!p.persistent()) _exit(10);
        p.SetInt("small", 1);
        p.EndFrame();

        // By default this signal kills the process. Once ignored, a write past the limit fails
        // with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        // Only the soft limit is lowered, so it can be raised again later. At 64 KiB it cannot fit
        // the 256 KiB value.
        tight.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &tight);

        p.SetString("big", big);
        p.SetInt("small", 2);
        p.EndFrame();
        if (!p.hasUnsavedChanges()) _exit(11);
        p.EndFrame();  // still failing: retried, but warned about only once
        if (log.Count(LogType::Warning) != 1 || !log.Contains(file.string())) _exit(12);
        // Even a short piece of the value must not appear in the log.
        if (log.Contains(big.substr(0, 16))) _exit(13);
        if (p.GetString("big") != big || p.GetInt("small") != 2) _exit(14);

        setrlimit(RLIMIT_FSIZE, &old);
        p.EndFrame();
        if (p.hasUnsavedChanges()) _exit(15);
        // Killing the child here keeps the destructor from flushing, so the parent sees only what
        // the retry in the last EndFrame wrote.
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);
    Preferences p(file.string());
    EXPECT_EQ(p.GetString("big"), big);
    EXPECT_EQ(p.GetInt("small"), 2);
}

// A path that is no regular file cannot hold a store: the run keeps its
// preferences in memory, says so, and leaves nothing beside the path.
TEST_F(PreferencesTest, NonRegularPathCreatesNothing) {
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory_symlink(dir / "folder", dir / "link");
    // A link to itself never resolves, which covers a path that exists as an entry but leads to no
    // file.
    fs::create_symlink(dir / "loop", dir / "loop");
    const std::vector<std::string> before = Listing();
    for (const fs::path& path : {dir / "folder", dir / "pipe", dir / "link", dir / "loop", fs::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        {
            LogCapture log;
            Preferences p(path.string());
            EXPECT_FALSE(p.persistent());
            EXPECT_TRUE(log.Contains("keeping preferences in memory only"));
            p.SetInt("coin", 5);
            p.Save();
            EXPECT_EQ(p.GetInt("coin"), 5);
        }
        EXPECT_EQ(Listing(), before);
        // Listing does not descend into folders, so a file created inside this one, directly or
        // through the link, needs its own check.
        EXPECT_TRUE(fs::is_empty(dir / "folder"));
        // Looks beside each path by name, which also covers /dev/null, whose directory the listing
        // does not see.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(path.string() + suffix));
    }
}

// The last save's failure can be told in one line: which keys, never values.
TEST_F(PreferencesTest, UnsavedChangesNameTheirKeysOnly) {
    int status = InChild([&] {
        Preferences p(file.string());
        if (!p.persistent()) _exit(10);
        p.SetInt("coin", 1);
        p.Save();
        signal(SIGXFSZ, SIG_IGN);
        rlimit tight{0, 0};
        // Fills in the current hard limit, so only the soft one changes. At zero, writes to
        // regular files fail.
        getrlimit(RLIMIT_FSIZE, &tight);
        tight.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &tight);
        LogCapture log;
        p.SetInt("coin", 987654);
        p.SetString("name", "secret-value");
        p.Save();
        if (!p.hasUnsavedChanges()) _exit(11);
        const std::string said = p.UnsavedSummary();
        // Both sets are pending after the failed save. The summary counts and names them, while
        // 987654 and the string value stay out of it.
        if (said != "2 changes ('coin', 'name')") {
            std::fprintf(stderr, "%s\n", said.c_str());
            _exit(12);
        }
        // Leaves without running the store's destructor, so no further flush is tried under the
        // limit.
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Preferences memory;
    EXPECT_EQ(memory.UnsavedSummary(), "nothing");
}

TEST_F(PreferencesTest, DefaultPathPrefersTheDataHomeVariable) {
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    // The pointers refer to the two strings above, which must outlive the table. Null stands for
    // an unset variable.
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"data home", xdg.c_str(), home.c_str(), xdg + "/zarnoth/prefs.sqlite"},
        {"home only", nullptr, home.c_str(), home + "/.local/share/zarnoth/prefs.sqlite"},
        {"empty data home", "", home.c_str(), home + "/.local/share/zarnoth/prefs.sqlite"},
        {"relative data home", "rel/dir", home.c_str(), home + "/.local/share/zarnoth/prefs.sqlite"},
        {"nothing", nullptr, nullptr, ""},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables come in as arguments, so the test need not change the process
        // environment. An empty or relative data home is passed over in favour of home.
        std::string path = Preferences::DefaultPathFor(c.xdg, c.home);
        EXPECT_EQ(path, c.expected);
        if (!path.empty()) {
            // The call has already created the folder by the time it returns, so a store can be
            // opened at the path straight away.
            EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
        }
    }
    EXPECT_FALSE(fs::exists("rel"));
    // One capture spans the whole loop, so this is the total for all five cases.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}
