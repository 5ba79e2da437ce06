/*
 * Runs KeyValueStore against real SQLite files in a temporary folder: values and their types,
 * batches, crashes, damage, locks and missing permissions. The usual path is to fill a store, let
 * its scope end so that the connection closes, change the file by SQL or byte by byte, then open
 * it again and check values, log lines and the files left beside it. RawDb is a separate
 * connection that sees only what was committed, while the store's getters answer from its own
 * memory, so the two together tell a kept value from a saved one. Cases that need a killed process
 * or another user fork a child, and the parent must have closed its store before that.
 */
#include "platform/engine/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Log.h"

namespace rifle {
namespace {

namespace fs = std::filesystem;


// Reads in binary so that damaged pages compare byte for byte; a missing file gives an empty
// string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites the file in place instead of replacing it, so a connection that is already open meets
// the new bytes. The stream is a temporary, closed by the end of the statement, and the next line
// can read the file back in full.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A second, raw connection to look at what actually landed in the file.
class RawDb {
public:
    // SQLite creates a missing file on first write, which lets a test build a foreign database
    // from nothing.
    explicit RawDb(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
    // When the last connection to a WAL database closes, SQLite folds the log into the main file
    // and removes it. Scopes around a RawDb or a store therefore decide what a later ReadFile
    // finds.
    ~RawDb() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Takes several statements separated by semicolons and stops at the first that fails,
    // returning its code; rows are dropped.
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out = "<none>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        // The column's text belongs to the statement, so it is copied before this. Finalizing also
        // ends the read, without which this connection would go on seeing the old snapshot and
        // miss later commits.
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Matches whole names, so a companion such as prefs.db.corrupt-17-wal is not counted while
// prefs.db.corrupt-17-1 is. The stem goes into the pattern as it is, and the order of the result
// is whatever the folder listing gives.
std::vector<std::string> AsideFiles(const fs::path& dir, const std::string& stem) {
    std::vector<std::string> names;
    const std::regex aside(stem + R"(\.corrupt-\d+(-\d+)?)");
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, aside)) {
            names.push_back(name);
        }
    }
    return names;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Many of these tests provoke error lines on purpose. The switch is static and outlives the
    // test, so TearDown has to turn it back on.
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }

    fs::path DbPath() const { return dir.Path() / "prefs.db"; }

    TempDir dir;
    LogCapture log;
};

TEST_F(KeyValueStoreTest, EachTypeRoundTripsThroughTheFileWithItsSqliteType) {
    struct Case {
        std::string key;
        KeyValueStore::Value value;
        const char* sqliteType;
    };
    // Values at the edges of each type, and pairs that a loose column type would mix up. "a\0b" is
    // given its length of 3, as the literal would otherwise end at the zero byte.
    const std::vector<Case> cases = {
        {"int.zero", 0, "integer"},
        {"int.min", INT_MIN, "integer"},
        {"int.max", INT_MAX, "integer"},
        {"float.tenth", 0.1f, "real"},
        {"float.huge", 3.0e38f, "real"},
        {"float.negative", -1234.5f, "real"},
        {"float.whole", 2.0f, "real"},  // must not come back as an int
        {"string.empty", std::string(), "text"},
        {"string.utf8", std::string("Gefreiter Müller \xE2\x9C\x93"), "text"},
        {"string.nul", std::string("a\0b", 3), "text"},
        {"string.digits", std::string("42"), "text"},  // must not come back as an int
        {"string.long", std::string(100000, 'x'), "text"},
    };
    {
        // The inner scope closes this store, so the checks below read the file and not the memory
        // of the writer.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(DbPath().string()));
        for (const Case& c : cases) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The setter is picked by the type held in the variant, so one table can drive
                    // all three.
                    if constexpr (std::is_same_v<T, int>) store.SetInt(c.key, v);
                    else if constexpr (std::is_same_v<T, float>) store.SetFloat(c.key, v);
                    else store.SetString(c.key, v);
                },
                c.value);
        }
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(DbPath().string()));
    EXPECT_EQ(reopened.Path(), DbPath().string());
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Compares type and value together: 2.0f read back as the int 2 would fail here.
        EXPECT_EQ(reopened.Get(c.key), std::optional(c.value));
        EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = '" + c.key + "'"), c.sqliteType);
    }
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

// Getters do not convert: the string "3" is not the int 3, and a float 3.0 read as an int gives
// the default. Setting a key with another type replaces the old value, so the getter of the former
// type falls back to its default too.
TEST_F(KeyValueStoreTest, GetterOfAnotherTypeReturnsItsDefault) {
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> set;  // on key "k"
        int wantInt;
        float wantFloat;
        std::string wantString;
    };
    const std::vector<Case> cases = {
        {"missing", [](KeyValueStore&) {}, -7, -1.5f, "dflt"},
        {"int", [](KeyValueStore& s) { s.SetInt("k", 3); }, 3, -1.5f, "dflt"},
        {"float", [](KeyValueStore& s) { s.SetFloat("k", 3.0f); }, -7, 3.0f, "dflt"},
        {"string", [](KeyValueStore& s) { s.SetString("k", "3"); }, -7, -1.5f, "3"},
        {"int then string", [](KeyValueStore& s) { s.SetInt("k", 3); s.SetString("k", "x"); }, -7, -1.5f, "x"},
        {"string then float", [](KeyValueStore& s) { s.SetString("k", "x"); s.SetFloat("k", 0.5f); }, -7, 0.5f, "dflt"},
    };
    for (const Case& c : cases) {
        TempDir caseDir;
        const std::string path = (caseDir.Path() / "prefs.db").string();
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        c.set(store);
        // Once from the mirror as set, once as read back from SQLite.
        for (const char* phase : {"as set", "after reopen"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + phase);
            EXPECT_EQ(store.GetInt("k", -7), c.wantInt);
            EXPECT_EQ(store.GetFloat("k", -1.5f), c.wantFloat);
            EXPECT_EQ(store.GetString("k", "dflt"), c.wantString);
            // Opening the same path again drops the values in memory and loads them from the file,
            // which sets up the second phase.
            ASSERT_TRUE(store.Open(path));
        }
    }
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(DbPath().string()));
        store.SetInt("Score", 1);
        store.SetInt("score", 2);
        store.SetInt("SCORE", 3);
        // Deleting one spelling must leave the other two; a store that folded case would hold a
        // single key here.
        store.DeleteKey("SCORE");
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(DbPath().string()));
    EXPECT_EQ(store.GetInt("Score"), 1);
    EXPECT_EQ(store.GetInt("score"), 2);
    EXPECT_FALSE(store.HasKey("SCORE"));
    EXPECT_FALSE(store.HasKey("sCoRe"));
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllPersist) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(DbPath().string()));
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "three");
    store.DeleteKey("b");
    // Deleting a key that was never set is no error; the last line of the test checks the log for
    // that.
    store.DeleteKey("never-set");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.Get("b").has_value());

    // Until here the answers came from memory; after reopening they show that the delete reached
    // the file.
    ASSERT_TRUE(store.Open(DbPath().string()));
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetString("c"), "three");

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Open(DbPath().string()));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    store.SetInt("a", 9);  // still usable after a wipe
    ASSERT_TRUE(store.Open(DbPath().string()));
    EXPECT_EQ(store.GetInt("a"), 9);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

TEST_F(KeyValueStoreTest, ABatchWritesItsSetsAndDeletesInOneCommitAsItEnds) {
    const std::string path = DbPath().string();
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("a", 1);
    store.SetString("doomed", "x");
    RawDb raw(DbPath());
    // The store raises user_version by one with each commit, which makes it a commit counter that
    // another connection can read. If it is 2 here, it must still be 2 inside the batch and 3
    // after it, although the batch holds five writes.
    const std::string before = raw.Text("PRAGMA user_version");
    {
        KeyValueStore::Batch outer(store);
        store.SetInt("a", 2);
        store.SetInt("a", 3);
        store.SetFloat("f", 0.5f);
        {
            KeyValueStore::Batch inner(store);  // joins the outer one
            store.SetString("s", "t");
            store.DeleteKey("doomed");
        }
        // The store's own getters show batched writes at once, while the raw connection still sees
        // the old state. The inner batch has already ended at this point, so these lines also
        // prove that its end commits nothing.
        EXPECT_EQ(store.GetInt("a"), 3);
        EXPECT_FALSE(store.HasKey("doomed"));
        EXPECT_EQ(raw.Text("PRAGMA user_version"), before);
        EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'a'"), "1");
    }
    EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(std::stoll(before) + 1));
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'a'"), "3");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 's'"), "t");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'f'"), "0.5");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs WHERE key = 'doomed'"), "0");
    {
        // Order inside a batch counts: the wipe takes everything set before it, and "k", set after
        // it, stays.
        KeyValueStore::Batch wipe(store);
        store.DeleteAll();
        store.SetInt("k", 7);
    }
    {
        // This batch ends after its store was closed, so its end must cope with having nothing
        // left to write.
        KeyValueStore::Batch cut(store);
        store.SetInt("late", 9);
        store.Close();  // closing writes what the open batch holds
    }
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("k"), 7);
    EXPECT_EQ(store.GetInt("late"), 9);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

TEST_F(KeyValueStoreTest, OpenCreatesMissingFolders) {
    const fs::path nested = dir.Path() / "saves" / "slot1" / "prefs.db";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(nested.string()));
    store.SetInt("x", 1);
    EXPECT_TRUE(fs::is_regular_file(nested));
}

TEST_F(KeyValueStoreTest, SetsSurviveTheProcessBeingKilledRightAfter) {
    const std::string path = DbPath().string();
    {
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process.
        KeyValueStore store;  // something from an earlier run to overwrite and delete
        ASSERT_TRUE(store.Open(path));
        store.SetInt("level", 1);
        store.SetString("doomed", "x");
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore store;
        // _exit leaves without running the cleanup the child inherited from the test program. The
        // codes 2 and 3 show up in the parent's message if the child did not die by the signal.
        if (!store.Open(path)) _exit(2);
        store.SetInt("level", 4);
        store.SetFloat("sensitivity", 0.75f);
        store.SetString("name", "Rifleman");
        store.DeleteKey("doomed");
        // SIGKILL cannot be caught: no destructor runs and nothing is flushed, so only what each
        // set had already committed can survive.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // A clean close would have checkpointed and removed the WAL.
    ASSERT_TRUE(fs::exists(path + "-wal"));

    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("level"), 4);
    EXPECT_EQ(store.GetFloat("sensitivity"), 0.75f);
    EXPECT_EQ(store.GetString("name"), "Rifleman");
    EXPECT_FALSE(store.HasKey("doomed"));
}

// Each case spoils the file in a way that a different check catches, from SQLite refusing it to
// the integrity check. Every time the store must open, name the reason, keep the old data beside
// it and start empty.
TEST_F(KeyValueStoreTest, BrokenStoreIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
        const char* reason;  // part of the logged reason
        std::function<void(const fs::path&)> checkKept;  // on the moved-aside path
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path& p) { WriteFile(p, std::string(8192, '\x5a')); },
         "not a database",
         {}},
        {"a directory",
         [](const fs::path& p) {
             fs::create_directories(p);
             WriteFile(p / "inside", "kept");
             WriteFile(p.string() + "-wal", "stale wal");  // must not be replayed into the fresh store
         },
         "cannot open",
         [](const fs::path& aside) {
             // The stale log moves along under the new name, as the aside path plus "-wal".
             EXPECT_EQ(ReadFile(aside / "inside"), "kept");
             EXPECT_EQ(ReadFile(aside.string() + "-wal"), "stale wal");
         }},
        {"foreign table layout",
         [](const fs::path& p) {
             // A sound SQLite file with a table of the right name but other columns; only a look
             // at the layout tells it from a store.
             RawDb raw(p);
             raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'00');");
         },
         "layout",
         {}},
        {"damaged table pages",
         [](const fs::path& p) {
             {
                 // 300 values of 200 bytes are about 60000 bytes, some 15 pages of 4096, so there
                 // are plenty of pages after the first to damage. Closing the store puts them in
                 // the main file before it is read.
                 KeyValueStore store;
                 store.Open(p.string());
                 for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
             }
             std::string bytes = ReadFile(p);
             // ASSERT returns from the lambda only, which works because the lambda returns
             // nothing.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Keep page 1 (header and schema), scribble over the table and index pages.
             for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\xff';
             WriteFile(p, bytes);
         },
         "integrity",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const fs::path path = caseDir.Path() / "prefs.db";
        c.breakIt(path);
        // Stays empty for the directory case, which skips the byte comparison below and relies on
        // checkKept instead.
        const std::string before = fs::is_regular_file(path) ? ReadFile(path) : "";
        // Created after breakIt, so that only the log lines of the Open under test are searched.
        LogCapture caseLog;

        KeyValueStore store;
        EXPECT_TRUE(store.Open(path.string()));
        EXPECT_EQ(store.Path(), path.string());
        EXPECT_TRUE(caseLog.Contains(LogLevel::Error, path.string() + " is unusable")) << "no error line";
        EXPECT_TRUE(caseLog.Contains(LogLevel::Error, c.reason)) << "reason not named";
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("key1"));

        // The old data is kept next to the new store, not deleted.
        const std::vector<std::string> aside = AsideFiles(caseDir.Path(), "prefs.db");
        ASSERT_EQ(aside.size(), 1u);
        const fs::path asidePath = caseDir.Path() / aside[0];
        if (!before.empty()) {
            // Compared inside EXPECT_TRUE to keep kilobytes of binary out of a failure message.
            EXPECT_TRUE(ReadFile(asidePath) == before) << "moved-aside file differs from the original";
        }
        if (c.checkKept) {
            c.checkKept(asidePath);
        }

        store.SetInt("fresh", 1);
        // A second Open must accept the fresh store as it is, keeping its value and adding no
        // second aside file.
        ASSERT_TRUE(store.Open(path.string()));
        EXPECT_EQ(store.GetInt("fresh"), 1);
        EXPECT_EQ(AsideFiles(caseDir.Path(), "prefs.db").size(), 1u) << "the fresh store was moved aside too";
    }
}

TEST_F(KeyValueStoreTest, TakenAsideNameGetsACounter) {
    const long long now = static_cast<long long>(std::time(nullptr));
    std::vector<fs::path> taken;
    // Aside names end in the time in seconds. Taking the names for now and the next three seconds
    // leaves the store no free plain name, even if the clock ticks on before Open gets there.
    for (long long t = now; t <= now + 3; ++t) {
        taken.push_back(DbPath().string() + ".corrupt-" + std::to_string(t));
        WriteFile(taken.back(), "older " + std::to_string(t));
    }
    WriteFile(DbPath(), "not a database at all, just words");

    KeyValueStore store;
    EXPECT_TRUE(store.Open(DbPath().string()));
    for (const fs::path& p : taken) {
        // The older files must not be overwritten; the text after the last hyphen is the second
        // that was written into each.
        EXPECT_EQ(ReadFile(p), "older " + p.string().substr(p.string().rfind('-') + 1)) << p;
    }
    const std::vector<std::string> aside = AsideFiles(dir.Path(), "prefs.db");
    ASSERT_EQ(aside.size(), taken.size() + 1);
    bool found = false;
    for (const std::string& name : aside) {
        // Two number groups, time and counter, which fits only the newly moved file: the four
        // prepared names have one.
        if (std::regex_match(name, std::regex(R"(prefs\.db\.corrupt-\d+-\d+)"))) {
            found = true;
            EXPECT_EQ(ReadFile(dir.Path() / name), "not a database at all, just words");
        }
    }
    EXPECT_TRUE(found);
}

// When no file can be made, Open returns false but the store goes on working from memory, with an
// empty Path() as the sign of it.
TEST_F(KeyValueStoreTest, UnusableFolderFallsBackToMemoryWithAnError) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> prepare;  // returns the store path
    };
    const std::vector<Case> cases = {
        {"parent is a file",
         [](const fs::path& d) {
             // The parent of the path is a regular file, so the missing folders cannot be created,
             // not even by root.
             WriteFile(d / "file", "x");
             return d / "file" / "prefs.db";
         }},
        {"read-only folder",
         [](const fs::path& d) {
             fs::create_directories(d / "ro");
             fs::permissions(d / "ro", fs::perms::owner_read | fs::perms::owner_exec);
             return d / "ro" / "prefs.db";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const fs::path path = c.prepare(caseDir.Path());
        if (std::string(c.name) == "read-only folder" && access(path.parent_path().c_str(), W_OK) == 0) {
            continue;  // root ignores permissions; the other case still runs
        }
        LogCapture caseLog;
        KeyValueStore store;
        EXPECT_FALSE(store.Open(path.string()));
        EXPECT_TRUE(caseLog.Contains(LogLevel::Error, path.string()));
        EXPECT_TRUE(caseLog.Contains(LogLevel::Error, "memory only"));
        EXPECT_EQ(store.Path(), "");
        store.SetInt("coins", 12);
        store.SetString("name", "x");
        EXPECT_EQ(store.GetInt("coins"), 12);
        EXPECT_EQ(store.GetString("name"), "x");
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST_F(KeyValueStoreTest, FailedWriteIsLoggedAndKeptForThisRun) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(DbPath().string()));
    {
        RawDb other(DbPath());
        // In WAL mode a second writer is refused while readers go on, so the store's write fails
        // although its file is in order.
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
        store.SetInt("coins", 5);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'coins'"));
        EXPECT_EQ(store.GetInt("coins"), 5);
        // Lets go of the lock before the store is opened again below.
        other.Exec("ROLLBACK");
    }
    ASSERT_TRUE(store.Open(DbPath().string()));
    // The value lived in memory only: reopening loads the file, which never got it, and the failed
    // write is not repeated on the way.
    EXPECT_FALSE(store.HasKey("coins"));
}

// Prefs() hands out one instance for the whole process. This test expects it unopened at the start
// and returns it to memory at the end, so that the tests after it do not write to a deleted
// folder.
TEST_F(KeyValueStoreTest, PrefsIsAMemoryStoreUntilOpened) {
    KeyValueStore& prefs = Prefs();
    EXPECT_EQ(&prefs, &Prefs());
    EXPECT_EQ(prefs.Path(), "");
    prefs.SetInt("memory.only", 3);
    EXPECT_EQ(prefs.GetInt("memory.only"), 3);

    ASSERT_TRUE(prefs.Open(DbPath().string()));
    // Opening a file replaces what was held in memory; the two are not merged.
    EXPECT_FALSE(prefs.HasKey("memory.only"));
    prefs.SetInt("saved", 8);
    {
        KeyValueStore other;
        ASSERT_TRUE(other.Open(DbPath().string()));
        EXPECT_EQ(other.GetInt("saved"), 8);
    }
    prefs.OpenInMemory();
    EXPECT_EQ(prefs.Path(), "");
    EXPECT_FALSE(prefs.HasKey("saved"));
}

// Keys of a played campaign, to damage and get back.
void FillCampaign(KeyValueStore& store) {
    // The tests below depend on these entries: one expects the log to say that 4 keys were kept,
    // and the damage helpers search the file for the bytes "coins".
    store.SetInt("coins", 5000);
    store.SetInt("UnlockChp0Level", 3);
    store.SetString("PurchasedItem", "AQAAAAABAAAA");
    store.SetFloat("senstivity", 0.5f);
}

void ExpectCampaign(const KeyValueStore& store) {
    EXPECT_EQ(store.GetInt("coins"), 5000);
    EXPECT_EQ(store.GetInt("UnlockChp0Level"), 3);
    EXPECT_EQ(store.GetString("PurchasedItem"), "AQAAAAABAAAA");
    EXPECT_EQ(store.GetFloat("senstivity"), 0.5f);
}

// Renames "coins" to "coinz" inside the key index only: quick_check still
// passes, the full check does not, and writes would go on to duplicate keys.
void MisnameInTheIndex(const fs::path& db) {
    int root = 0;
    {
        // The raw connection closes before the bytes are changed, and another one opens
        // afterwards, so the check reads the damaged file and no cached pages.
        RawDb raw(db);
        // SQLite gives this name to the index it makes for the key constraint; its root page
        // number says where in the file to look. With so few keys the root page holds all the
        // entries.
        root = std::stoi(raw.Text("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'"));
        ASSERT_EQ(raw.Text("PRAGMA page_size"), "4096");
    }
    std::string bytes = ReadFile(db);
    // Pages count from 1, so root page 3 starts at byte 2 * 4096 = 8192.
    const size_t page = static_cast<size_t>(root - 1) * 4096;
    const size_t at = bytes.find("coins", page);
    // The table holds the same text on a page of its own; a hit outside the index page would
    // damage the wrong copy.
    ASSERT_TRUE(at != std::string::npos && at < page + 4096);
    // The new name has the same length and still sorts between "UnlockChp0Level" and "senstivity",
    // so the page stays well formed and in order. Only comparing the index with the table shows
    // the difference.
    bytes[at + 4] = 'z';
    WriteFile(db, bytes);
    RawDb raw(db);
    // Checks the premise: if the quick check found this damage, the test would not show that the
    // store runs the full one.
    ASSERT_EQ(raw.Text("PRAGMA quick_check"), "ok");
}

// Garbles the record header of the key index's entry for "coins": the table
// reads whole in both row orders, but the integrity check itself stops
// with an error instead of listing problems (the damage of a store seen in
// the field).
void GarbleARecordInTheIndex(const fs::path& db) {
    int root = 0;
    {
        RawDb raw(db);
        root = std::stoi(raw.Text("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'"));
    }
    std::string bytes = ReadFile(db);
    const size_t page = static_cast<size_t>(root - 1) * 4096;
    const size_t at = bytes.find("coins", page);
    ASSERT_TRUE(at != std::string::npos && at < page + 4096);
    // The header's three bytes sit right before the key text, so four bytes from at - 3 cover them
    // and the first letter of the key.
    bytes.replace(at - 3, 4, "\xfd\xea\xfe\x91");  // header size and types: one endless varint
    WriteFile(db, bytes);
    RawDb raw(db);
    // An integrity check that finds problems still succeeds and returns them as rows; a failing
    // code means that it could not finish.
    ASSERT_NE(raw.Exec("PRAGMA integrity_check"), SQLITE_OK);
}

// Both kinds of damage are in the index only, so all four values can still be read from the table
// and carried into the fresh store. The later write and count prove that the new index is sound.
TEST_F(KeyValueStoreTest, ADamagedIndexIsCaughtAndEveryReadableKeyKept) {
    const std::pair<const char*, void (*)(const fs::path&)> damages[] = {
        {"a key misnamed in the index (the check lists it)", MisnameInTheIndex},
        {"an index record garbled (the check itself fails)", GarbleARecordInTheIndex},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        TempDir caseDir;
        const fs::path db = caseDir.Path() / "prefs.db";
        const std::string path = db.string();
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(path));
            FillCampaign(store);
        }
        damage(db);
        LogCapture caseLog;

        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(caseLog.Contains(LogLevel::Error, path + " is unusable (integrity check")) << "no error line";
        EXPECT_TRUE(caseLog.Contains(LogLevel::Error, "kept 4 keys in a fresh store"));
        ExpectCampaign(store);
        ASSERT_EQ(AsideFiles(caseDir.Path(), "prefs.db").size(), 1u);
        // The name used while the fresh store is being built must be gone once it is in place.
        EXPECT_FALSE(fs::exists(path + ".salvage"));

        store.SetInt("coins", 5600);  // a won mission after the repair
        store.Close();
        RawDb raw(db);
        EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
        // With a key missing from the index, a write would not find the old row and would add
        // another; a count of 1 rules that out.
        EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs WHERE key = 'coins'"), "1");
        EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'coins'"), "5600");
    }
}

// A child saves coins, the owned guns [0, 1, 3] and an unlock, one commit
// each, and is killed; the log it leaves then takes a flipped byte.
void SaveAndDie(const std::string& path) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore store;
        if (!store.Open(path)) _exit(2);
        // The order matters to the caller: coins are commit 1, the guns commit 2 and the unlock
        // commit 3, so damage at the end of the log can cost the unlock alone.
        store.SetInt("coins", 5000);
        store.SetString("PurchasedItem", "AQAAAAABAAAAAwAAAA==");
        store.SetInt("UnlockChp0Level", 3);
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

std::vector<std::string> KeptFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".rolled-back-") != std::string::npos) names.push_back(entry.path().filename().string());
    // Listing order is not fixed. Sorted, the database copy comes before the log copy, whose name
    // is the same with an ending added, and the caller relies on these positions.
    std::sort(names.begin(), names.end());
    return names;
}

// Each case flips one bit in the log of a killed process. SQLite itself drops the frames from the
// first bad checksum on without an error, so the store has to notice the missing commits, take
// back what it can and log the rest as lost.
TEST_F(KeyValueStoreTest, ADamagedLogAfterACrashIsCaughtAndWhatItHeldTakenBack) {
    struct Case {
        const char* what;
        long offset;  // of the flipped byte; from the end when negative
        const char* logged;
        bool unlockKept;
    };
    // The log starts with a 32-byte header and each frame has a 24-byte header before its page, so
    // the first page begins at 56 and offset 156 is its byte 100. Counting 1000 back from the end
    // lands inside the last frame's 4096-byte page.
    const Case cases[] = {
        // Inside the first frame's page, which the later commits write again:
        // SQLite drops every frame from there, but nothing is really lost.
        {"the first frame", 156, "; took back all 3 keys from the log", true},
        // Inside the last frame: the last commit cannot be checked, so it is
        // not guessed at; the loss is logged and the rest is kept.
        {"the last frame", -1000, "; nothing more could be read from the log, so it holds what it held at commit 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        const fs::path db = caseDir.Path() / "prefs.db";
        const std::string path = db.string();
        SaveAndDie(path);
        // Read before any connection opens the database, since opening it starts recovery and may
        // change both files.
        std::string wal = ReadFile(path + "-wal");
        ASSERT_GT(wal.size(), 1000u);
        // A negative offset counts from the end: -1000 in a log of 20632 bytes is byte 19632.
        const size_t at = c.offset >= 0 ? static_cast<size_t>(c.offset) : wal.size() - static_cast<size_t>(-c.offset);
        // Flipping a bit is sure to change the byte; writing a fixed value could match what is
        // already there.
        wal[at] = static_cast<char>(wal[at] ^ 0x10);
        WriteFile(path + "-wal", wal);
        const std::string damagedDb = ReadFile(path);
        LogCapture caseLog;

        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(caseLog.Contains(LogLevel::Error, path + " lost commits: it opened at commit ")) << "the loss went unlogged";
        EXPECT_TRUE(caseLog.Contains(LogLevel::Error, c.logged));
        EXPECT_EQ(store.GetInt("coins"), 5000);
        EXPECT_EQ(store.GetString("PurchasedItem"), "AQAAAAABAAAAAwAAAA==");
        // A lost unlock reads as 0, the getter's default for an absent key.
        EXPECT_EQ(store.GetInt("UnlockChp0Level"), c.unlockKept ? 3 : 0);
        // The files as the crash left them, for a look later.
        const std::vector<std::string> kept = KeptFiles(caseDir.Path());
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_TRUE(ReadFile(caseDir.Path() / kept[0]) == damagedDb);
        EXPECT_TRUE(ReadFile(caseDir.Path() / kept[1]) == wal);

        // What was taken back stays, and the loss is not reported again.
        store.Close();
        // A new capture, because the first one already holds the "lost commits" line and would
        // hide whether it is logged again.
        LogCapture nextLog;
        ASSERT_TRUE(store.Open(path));
        EXPECT_FALSE(nextLog.Contains(LogLevel::Error, "lost commits"));
        EXPECT_EQ(store.GetInt("UnlockChp0Level"), c.unlockKept ? 3 : 0);
    }
}

TEST_F(KeyValueStoreTest, AWriteThatFindsTheFileDamagedKeepsTheSession) {
    const std::string path = DbPath().string();
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    FillCampaign(store);
    {
        // Another program damages the key index under the running game: its
        // next write through the file sees the damage.
        RawDb raw(DbPath());
        // Emptying the log into the main file first makes sure the pages changed below are the
        // ones that get read; a newer copy in the log would hide the damage.
        ASSERT_EQ(raw.Exec("CREATE TABLE other(x); PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_OK);
        const int root = std::stoi(raw.Text("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'"));
        std::string bytes = ReadFile(DbPath());
        // Overwrites the whole index page: for root page 3, bytes 8192 up to 12288.
        std::fill(bytes.begin() + (root - 1) * 4096, bytes.begin() + root * 4096, '\xff');
        WriteFile(DbPath(), bytes);
        // Writes to a table of its own, so this connection does not touch the damaged index
        // itself.
        ASSERT_EQ(raw.Exec("INSERT INTO other VALUES(1)"), SQLITE_OK);  // so the game's connection rereads pages
    }
    // The save fails in the file, yet 5600 must reach the fresh store together with the keys set
    // earlier, as the next start shows.
    store.SetInt("coins", 5600);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save key 'coins'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, path + " is unusable (damaged while saving"));
    EXPECT_EQ(AsideFiles(dir.Path(), "prefs.db").size(), 1u);
    store.SetInt("UnlockChp0Level", 4);  // later writes land in the fresh store

    KeyValueStore next;  // the next start
    ASSERT_TRUE(next.Open(path));
    EXPECT_EQ(next.GetInt("coins"), 5600);
    EXPECT_EQ(next.GetInt("UnlockChp0Level"), 4);
    EXPECT_EQ(next.GetString("PurchasedItem"), "AQAAAAABAAAA");
}

// Root ignores file permissions, so the read-only case runs as "nobody" in
// a child process; its exit code says which check failed.
int AsNobody(const std::function<int()>& body) {
    // Failed EXPECTs in a child would not count in the parent, so the body reports by exit code.
    // 90 means the change of user failed, 99 that the child did not exit normally.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, changing it is not permitted.
        // Without root the body simply runs as the current user.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(KeyValueStoreTest, AValidStoreThatCannotBeWrittenIsReadAndReportedReadOnly) {
    const fs::path folder = dir.Path() / "ro";
    fs::create_directories(folder);
    const std::string path = (folder / "prefs.db").string();
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        FillCampaign(store);
    }
    const std::string before = ReadFile(path);
    // These calls replace the whole mode. The outer folder needs read and search rights for
    // others, or the other user could not even reach the store inside it.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path, fs::perms::owner_read | fs::perms::others_read);

    // The store is opened inside the child, after the change of user, so the permissions apply to
    // it.
    const int code = AsNobody([&] {
        LogCapture childLog;
        KeyValueStore store;
        if (!store.Open(path)) return 1;
        if (!store.ReadOnly()) return 2;
        if (store.GetInt("coins") != 5000 || store.GetString("PurchasedItem") != "AQAAAAABAAAA") return 3;
        if (!childLog.Contains(LogLevel::Error, path + " is read-only")) return 4;
        store.SetInt("coins", 1);  // kept for the run
        if (store.GetInt("coins") != 1) return 5;
        // One read-only line at opening stands for all later writes; an error for each would flood
        // the log.
        if (childLog.Contains(LogLevel::Error, "could not save")) return 6;  // no error per write
        return 0;
    });
    EXPECT_EQ(code, 0);
    // Neither the bytes nor the name may change: a sound file that cannot be written is no reason
    // to move it aside.
    EXPECT_TRUE(ReadFile(path) == before);
    EXPECT_TRUE(AsideFiles(folder, "prefs.db").empty());
}

TEST_F(KeyValueStoreTest, AStoreLockedByAnotherProgramIsReportedLocked) {
    const std::string path = DbPath().string();
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        FillCampaign(store);
    }
    RawDb other(DbPath());
    // In WAL mode an exclusive transaction alone still lets readers in; the exclusive locking
    // mode, set before it, keeps every other connection out.
    ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"), SQLITE_OK);

    KeyValueStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, path + " is locked by another program")) << "no locked line";
    EXPECT_FALSE(log.Contains(LogLevel::Error, "integrity"));
    // A locked file may be perfectly sound, and moving it would take it away from the program
    // using it.
    EXPECT_TRUE(AsideFiles(dir.Path(), "prefs.db").empty());
    other.Exec("COMMIT");
}

}  // namespace
}  // namespace rifle
