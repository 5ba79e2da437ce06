#include "platform/engine/KeyValueStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <unordered_map>
#include <optional>
#include <utility>

#include "platform/engine/Log.h"

namespace rifle {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another connection's short write, short enough
// that a stuck one doesn't freeze a frame for long.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
// The ON CONFLICT target also proves the table has the key we expect: an old
// or foreign "prefs" table without it fails to prepare and is moved aside.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int sysErr = db ? sqlite3_system_errno(db) : 0;
    if (sysErr != 0) {
        text += " (";
        text += std::strerror(sysErr);
        text += ")";
    }
    return text;
}

// Busy or locked means another live connection owns the file; it is not
// broken, so it must not be moved aside under that connection's feet.
bool LooksBroken(int rc) {
    const int primary = rc & 0xff;
    return primary != SQLITE_BUSY && primary != SQLITE_LOCKED;
}

// Runs a one-row statement and returns its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

bool PathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames the store and its WAL/shm aside; returns the new name or "".
std::string MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    for (int n = 1; PathExists(aside) || PathExists(aside + "-wal") || PathExists(aside + "-shm"); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    // A stale WAL left next to the fresh store would belong to the old one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (PathExists(path + suffix)) {
            fs::rename(path + suffix, aside + suffix, ec);
            if (ec) {
                fs::remove(path + suffix, ec);
            }
        }
    }
    return aside;
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // Static: the strings outlive the step, and bindings are cleared right after.
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Every readable row of a store, newest row of a key first: the rows of a
// damaged file that can still be read, or the mirror of this session.
using Rows = std::unordered_map<std::string, KeyValueStore::Value>;

// Reads column `col` into `out`; false for NULL (nothing stored).
bool ReadValue(sqlite3_stmt* stmt, int col, KeyValueStore::Value& out) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
            out = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
            return true;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(stmt, col);
            const double big = static_cast<double>(std::numeric_limits<float>::max());
            out = static_cast<float>(std::isnan(d) ? 0.0 : d < -big ? -big : d > big ? big : d);
            return true;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, col));
            const int size = sqlite3_column_bytes(stmt, col);
            out = std::string(bytes ? bytes : "", static_cast<size_t>(size));
            return true;
        }
        default:
            return false;
    }
}

// Reads what it can of a damaged table: forwards until the first bad page,
// then backwards from the end until the first bad page, so only the rows on
// damaged pages are lost. A key held twice (a broken index lets that
// happen) keeps its newest row.
void SalvageRows(sqlite3* db, Rows& out) {
    std::unordered_map<std::string, sqlite3_int64> rowOf;
    for (const char* sql : {"SELECT rowid, key, value FROM prefs ORDER BY rowid",
                            "SELECT rowid, key, value FROM prefs ORDER BY rowid DESC"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return;  // no table to read at all
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            KeyValueStore::Value v;
            if (!keyText || !ReadValue(stmt, 2, v)) continue;
            std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
            const sqlite3_int64 row = sqlite3_column_int64(stmt, 0);
            auto [it, fresh] = rowOf.try_emplace(key, row);
            if (!fresh && it->second > row) continue;
            it->second = row;
            out.insert_or_assign(std::move(key), std::move(v));
        }
        sqlite3_finalize(stmt);
    }
}

void BindValue(sqlite3_stmt* stmt, int index, const KeyValueStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, index, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(stmt, index, static_cast<double>(*f));
    } else {
        BindText(stmt, index, std::get<std::string>(value));
    }
}

// Writes `rows` into a new store file at `file` (replacing any), in one
// transaction, fully synced; the file is whole once this returns true.
bool WriteStoreFile(const std::string& file, const Rows& rows, long long generation, std::string& error) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(file + suffix, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* insert = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kUpsert, -1, &insert, nullptr);
    for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
        BindText(insert, 1, it->first);
        BindValue(insert, 2, it->second);
        rc = sqlite3_step(insert);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(generation)).c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = Describe(db, rc);
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) fs::remove(file, ec);
    return rc == SQLITE_OK;
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// ---- the generation: a count of the commits made to a store ----
// Each commit moves it on in the file (its user_version) and then in the
// file beside it, "<store>-generation": the count and its complement, 8
// bytes each, so a torn or foreign file reads as none. A store that opens
// older than the file beside it lost commits it had acknowledged.

std::string GenerationFile(const std::string& store) { return store + "-generation"; }

std::optional<long long> ReadGeneration(const std::string& store) {
    std::ifstream in(GenerationFile(store), std::ios::binary);
    unsigned char b[16];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
    std::uint64_t v = 0, check = 0;
    for (int i = 7; i >= 0; --i) {
        v = v << 8 | b[i];
        check = check << 8 | b[8 + i];
    }
    if (check != ~v || v > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
    return static_cast<long long>(v);
}

bool WriteGeneration(int fd, long long generation) {
    unsigned char b[16];
    const auto v = static_cast<std::uint64_t>(generation);
    for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<unsigned char>(v >> (8 * i));
        b[8 + i] = static_cast<unsigned char>(~v >> (8 * i));
    }
    return fd >= 0 && pwrite(fd, b, sizeof b, 0) == static_cast<ssize_t>(sizeof b);
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteAll(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// ---- reading a write-ahead log by hand ----
// SQLite drops every frame from the first whose checksum fails. A damaged
// frame whose page a later, sound frame replaces hides nothing, though, so
// the log is replayed here frame by frame: each checksum is checked from
// the one stored before it (so one bad frame does not condemn the rest),
// and the committed pages are laid over the store's file. The result is
// taken only when every page it uses passed its check: a guess is never
// passed off as saved data.

std::uint32_t Be32(const std::string& b, std::size_t at) {
    return std::uint32_t{static_cast<unsigned char>(b[at])} << 24 | std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16 |
           std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8 | std::uint32_t{static_cast<unsigned char>(b[at + 3])};
}

struct Checksum {
    std::uint32_t s0 = 0, s1 = 0;
    bool operator==(const Checksum&) const = default;
};

// The log's checksum of `n` bytes (a multiple of 8) at `at`, words in the
// byte order the log's magic number names.
Checksum Sum(const std::string& b, std::size_t at, std::size_t n, bool bigEndian, Checksum c) {
    auto word = [&](std::size_t i) {
        const std::uint32_t be = Be32(b, i);
        return bigEndian ? be : __builtin_bswap32(be);
    };
    for (std::size_t i = at; i < at + n; i += 8) {
        c.s0 += word(i) + c.s1;
        c.s1 += word(i + 4) + c.s0;
    }
    return c;
}

struct Replayed {
    std::string image;  // the store's file with the log's committed pages laid over it
};

std::optional<Replayed> ReplayLog(const std::string& db, const std::string& wal) {
    constexpr std::size_t kHeader = 32, kFrameHeader = 24;
    if (wal.size() < kHeader) return std::nullopt;
    const std::uint32_t magic = Be32(wal, 0);
    if (magic != 0x377f0682 && magic != 0x377f0683) return std::nullopt;
    const bool bigEndian = (magic & 1) != 0;
    const std::uint32_t pageSize = Be32(wal, 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return std::nullopt;
    if (Sum(wal, 0, 24, bigEndian, {}) != Checksum{Be32(wal, 24), Be32(wal, 28)}) return std::nullopt;
    const std::uint32_t salt1 = Be32(wal, 16), salt2 = Be32(wal, 20);

    struct Page {
        std::size_t at = 0;
        bool checked = false;
    };
    std::map<std::uint32_t, Page> committed, pending;
    std::uint32_t pages = static_cast<std::uint32_t>(db.size() / pageSize);
    // The seeds to check the next frame from: the checksum stored in the
    // frame before, and (should that stored one be the damaged part) the
    // one worked out over that frame.
    Checksum stored{Be32(wal, 24), Be32(wal, 28)}, computed = stored;
    for (std::size_t at = kHeader; at + kFrameHeader + pageSize <= wal.size(); at += kFrameHeader + pageSize) {
        const std::uint32_t pgno = Be32(wal, at), commit = Be32(wal, at + 4);
        if (Be32(wal, at + 8) != salt1 || Be32(wal, at + 12) != salt2 || pgno == 0) break;  // an older cycle's frames
        const Checksum want{Be32(wal, at + 16), Be32(wal, at + 20)};
        auto over = [&](Checksum seed) { return Sum(wal, at + kFrameHeader, pageSize, bigEndian, Sum(wal, at, 8, bigEndian, seed)); };
        const Checksum fromStored = over(stored), fromComputed = over(computed);
        const bool checked = fromStored == want || fromComputed == want;
        computed = fromStored;
        stored = want;
        pending[pgno] = Page{at + kFrameHeader, checked};
        if (commit != 0) {
            for (const auto& [n, page] : pending) committed[n] = page;
            pending.clear();
            pages = commit;
        }
    }
    if (committed.empty()) return std::nullopt;
    Replayed out;
    out.image = db;
    out.image.resize(static_cast<std::size_t>(pages) * pageSize, '\0');
    for (const auto& [n, page] : committed) {
        if (n > pages) continue;  // cut off by a later commit's smaller size
        if (!page.checked) return std::nullopt;
        out.image.replace(static_cast<std::size_t>(n - 1) * pageSize, pageSize, wal, page.at, pageSize);
    }
    if (out.image.size() < 100) return std::nullopt;
    out.image[18] = out.image[19] = 1;  // a rollback-journal file: it opens without a log
    return out;
}

// The rows and generation of a store file's bytes, read from a scratch copy
// that is removed again.
bool ReadImage(const std::string& image, const std::string& scratch, Rows& rows, long long& generation) {
    std::error_code ec;
    if (!WriteAll(scratch, image)) {
        fs::remove(scratch, ec);
        return false;
    }
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    std::string text;
    ok = ok && QueryText(db, "PRAGMA integrity_check", text) == SQLITE_OK && text == "ok";
    ok = ok && QueryText(db, "PRAGMA user_version", text) == SQLITE_OK;
    if (ok) {
        generation = std::atoll(text.c_str());
        SalvageRows(db, rows);
    }
    sqlite3_close_v2(db);
    fs::remove(scratch, ec);
    return ok;
}

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteOne = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    std::string path;
    bool readOnly = false;
    bool recovering = false;
    Rows mirror;
    // Commits made to the store so far (see ReadGeneration), and the file
    // beside it that holds the count.
    long long generation = 0;
    int generationFd = -1;
    std::string lastAside;  // where ReplaceWith last moved a damaged store
    long long openedAt = 0;  // the generation the file held when opened
    bool generationWarned = false;
    // Open batches, and what they hold back: each key's last value, or
    // nothing for a delete, after a delete of every key when `clearAll`.
    int batchDepth = 0;
    std::map<std::string, std::optional<Value>> pending;
    bool clearAll = false;

    enum class Trouble { Broken, Locked, Other };
    struct Failure {
        std::string reason;
        Trouble trouble = Trouble::Broken;
        Rows salvaged;  // what could still be read of a damaged store
    };

    void CloseDb() {
        if (generationFd >= 0) {
            ::close(generationFd);
            generationFd = -1;
        }
        sqlite3_finalize(upsert);
        sqlite3_finalize(deleteOne);
        sqlite3_finalize(deleteAll);
        upsert = deleteOne = deleteAll = nullptr;
        if (db) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }

    bool Fail(int rc, const std::string& what, Failure& failure) {
        failure.reason = what + ": " + Describe(db, rc);
        failure.trouble = !LooksBroken(rc) ? Trouble::Locked : Trouble::Broken;
        // Whatever made the check or the read fail, the rows that still read
        // go with the store wherever it is moved.
        if (db && failure.trouble == Trouble::Broken) SalvageRows(db, failure.salvaged);
        CloseDb();
        return false;
    }

    // Opens `file`; read-only when `ro` (the file or its folder cannot be
    // written, so neither can the WAL beside it).
    bool TryOpen(const std::string& file, bool ro, Failure& failure) {
        int rc = SQLITE_OK;
        if (ro) {
            // A WAL store needs its -shm beside it; in a folder that cannot
            // take one, read the file as it stands.
            const bool walPresent = PathExists(file + "-wal");
            const std::string uri = "file:" + UriPath(file) + (walPresent ? "?mode=ro" : "?immutable=1");
            rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        } else {
            rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        }
        if (rc != SQLITE_OK) {
            return Fail(rc, "cannot open", failure);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // The full check: a damaged index passes quick_check, and then every
        // write would fail or duplicate keys.
        std::string result;
        rc = QueryText(db, "PRAGMA integrity_check", result);
        if (rc != SQLITE_OK) {
            return Fail(rc, LooksBroken(rc) ? "integrity check failed" : "locked by another program", failure);
        }
        if (result != "ok") {
            failure.reason = "integrity check: " + result;
            failure.trouble = Trouble::Broken;
            SalvageRows(db, failure.salvaged);
            CloseDb();
            return false;
        }

        if (!ro) {
            // Schema first: a file that isn't ours must be left exactly as found.
            rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                return Fail(rc, "cannot create table", failure);
            }
            if ((rc = sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr)) != SQLITE_OK ||
                (rc = sqlite3_prepare_v2(db, kDeleteOne, -1, &deleteOne, nullptr)) != SQLITE_OK ||
                (rc = sqlite3_prepare_v2(db, kDeleteAll, -1, &deleteAll, nullptr)) != SQLITE_OK) {
                return Fail(rc, "unexpected table layout", failure);
            }

            // Not fatal: the store still works in another journal mode, only
            // slower or less crash-safe, and that should show in the log.
            rc = QueryText(db, "PRAGMA journal_mode=WAL", result);
            if (rc != SQLITE_OK || result != "wal") {
                Log::Error("Saved data " + file + ": journal_mode is '" + result + "', not WAL" +
                           (rc != SQLITE_OK ? " (" + Describe(db, rc) + ")" : std::string()));
            }
            // Each commit synced to the disk before the setter returns, so a
            // power loss keeps it too.
            rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) {
                rc = QueryText(db, "PRAGMA synchronous", result);
            }
            if (rc != SQLITE_OK || result != "2") {
                Log::Error("Saved data " + file + ": synchronous is '" + result + "', not FULL" +
                           (rc != SQLITE_OK ? " (" + Describe(db, rc) + ")" : std::string()));
            }
        }

        Rows loaded;
        rc = Load(loaded);
        if (rc != SQLITE_OK && !(ro && (rc & 0xff) == SQLITE_ERROR && !HasTable())) {
            return Fail(rc, "cannot read table", failure);
        }
        openedAt = QueryText(db, "PRAGMA user_version", result) == SQLITE_OK ? std::atoll(result.c_str()) : 0;
        generation = std::max(generation, openedAt);
        mirror = std::move(loaded);
        path = file;
        readOnly = ro || sqlite3_db_readonly(db, "main") == 1;
        if (readOnly) {
            Log::Error("Saved data " + file + " is read-only: its values are read, changes last until the game ends");
            // Nothing may be written through a read-only connection.
            sqlite3_finalize(upsert);
            sqlite3_finalize(deleteOne);
            sqlite3_finalize(deleteAll);
            upsert = deleteOne = deleteAll = nullptr;
        }
        return true;
    }

    bool HasTable() {
        std::string name;
        return QueryText(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", name) == SQLITE_OK &&
               !name.empty();
    }

    static std::string UriPath(const std::string& file) {
        std::string out;
        for (char c : file) {
            if (c == '%' || c == '?' || c == '#') {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
                out += buf;
            } else {
                out += c;
            }
        }
        return out;
    }

    int Load(Rows& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!keyText) {
                continue;
            }
            std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            Value v;
            if (ReadValue(stmt, 1, v)) out.insert_or_assign(std::move(key), std::move(v));
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Puts `rows` in a fresh store at `file` and moves the damaged one
    // aside, in that order, so a crash in between leaves both files. Opens
    // the fresh store; false when any step fails (the store then runs from
    // memory, holding `rows`).
    bool ReplaceWith(const std::string& file, Rows rows, const std::string& why) {
        CloseDb();
        const std::string fresh = file + ".salvage";
        std::string error;
        if (!WriteStoreFile(fresh, rows, generation, error)) {
            Log::Error("Saved data " + file + " is unusable (" + why + ") and no fresh store can be written (" + error +
                       "); running from memory only");
            mirror = std::move(rows);
            path.clear();
            return false;
        }
        std::string moveError;
        const std::string aside = PathExists(file) ? MoveAside(file, moveError) : std::string();
        lastAside = aside;
        std::error_code ec;
        if (PathExists(file) && aside.empty()) {
            fs::remove(fresh, ec);
            Log::Error("Saved data " + file + " is unusable (" + why + ") and cannot be moved aside (" + moveError +
                       "); running from memory only");
            mirror = std::move(rows);
            path.clear();
            return false;
        }
        fs::rename(fresh, file, ec);
        Failure retry;
        if (ec || !TryOpen(file, false, retry)) {
            Log::Error("Saved data " + file + ": cannot create a fresh store: " + (ec ? ec.message() : retry.reason) +
                       "; running from memory only");
            mirror = std::move(rows);
            path.clear();
            return false;
        }
        Log::Error("Saved data " + file + " is unusable (" + why + "); moved it to " + aside +
                   (rows.empty() ? std::string(" and started a fresh store")
                                 : " and kept " + std::to_string(rows.size()) + " keys in a fresh store"));
        return true;
    }

    // Runs a kept statement once; reports failures with the key involved.
    // A write that finds the file damaged rebuilds it from the mirror, which
    // already holds this write, so nothing of the session is lost.
    void Run(sqlite3_stmt* stmt, const char* action, const std::string& key) {
        std::string error;
        const int rc = Commit([&] { return Step(stmt); }, error);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_OK) Failed(rc, std::string("could not ") + action + " '" + key + "'", error);
    }

    void Failed(int rc, const std::string& what, const std::string& error) {
        Log::Error("Saved data " + path + ": " + what + ": " + error);
        if (IsCorruption(rc) && !recovering) {
            recovering = true;
            const std::string file = path;
            ReplaceWith(file, mirror, "damaged while saving: " + error);
            recovering = false;
        }
    }

    // Writes what the batches held back, in one commit.
    void Flush() {
        if (pending.empty() && !clearAll) return;
        auto held = std::move(pending);
        const bool all = clearAll;
        pending.clear();
        clearAll = false;
        if (!upsert) return;
        std::string error;
        const int rc = Commit(
            [&] {
                int result = all ? Step(deleteAll) : SQLITE_OK;
                for (auto it = held.begin(); result == SQLITE_OK && it != held.end(); ++it) {
                    sqlite3_stmt* stmt = it->second ? upsert : deleteOne;
                    BindText(stmt, 1, it->first);
                    if (it->second) BindValue(stmt, 2, *it->second);
                    result = Step(stmt);
                }
                return result;
            },
            error);
        if (rc != SQLITE_OK) Failed(rc, "could not save " + std::to_string(held.size()) + " keys together", error);
    }

    // Replaces every row with `rows` in one commit.
    bool RewriteAll(const Rows& rows) {
        if (!upsert) return false;
        std::string error;
        return Commit(
                   [&] {
                       int rc = Step(deleteAll);
                       for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
                           BindText(upsert, 1, it->first);
                           BindValue(upsert, 2, it->second);
                           rc = Step(upsert);
                       }
                       return rc;
                   },
                   error) == SQLITE_OK;
    }

    // The store opened at an older generation than the last commit it made
    // (`lastCommit`): commits it acknowledged are gone, most likely dropped
    // by SQLite with a damaged frame of the log. Logged as damage, the
    // files as found (`crashDb`, `crashWal`) kept beside the store, and
    // what a replay of the log can give back written back.
    void RollBack(long long lastCommit, const std::string& crashDb, const std::string& crashWal) {
        std::string kept;
        if (!crashDb.empty()) {
            const std::string base = path + ".rolled-back-" + std::to_string(static_cast<long long>(std::time(nullptr)));
            kept = base;
            for (int n = 1; PathExists(kept) || PathExists(kept + "-wal"); ++n) kept = base + "-" + std::to_string(n);
            if (!WriteAll(kept, crashDb) || (!crashWal.empty() && !WriteAll(kept + "-wal", crashWal))) kept.clear();
        }
        Rows rows;
        long long got = openedAt;
        if (auto replayed = ReplayLog(crashDb, crashWal)) {
            Rows read;
            long long at = 0;
            if (ReadImage(replayed->image, path + ".replay", read, at) && at > openedAt) {
                rows = std::move(read);
                got = at;
            }
        }
        std::string what = "Saved data " + path + " lost commits: it opened at commit " + std::to_string(openedAt) + " of " +
                           std::to_string(lastCommit) + " (its write-ahead log is damaged); " +
                           (kept.empty() ? std::string("no copy of its files could be kept") : "kept its files as " + kept);
        if (got > openedAt) {
            const size_t keys = rows.size();
            mirror = std::move(rows);
            if (!readOnly && !RewriteAll(mirror)) what += "; could not write back what its log held (kept for this run)";
            what += got >= lastCommit ? "; took back all " + std::to_string(keys) + " keys from the log"
                                      : "; took back the log up to commit " + std::to_string(got);
        } else {
            what += "; nothing more could be read from the log, so it holds what it held at commit " + std::to_string(openedAt);
            // The file catches up with the count, so the next start does not
            // report the same loss again.
            if (!readOnly && sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(generation)).c_str(), nullptr, nullptr,
                                          nullptr) == SQLITE_OK)
                NoteGeneration();
        }
        Log::Error(what);
    }

    // Steps a write statement once and readies it for the next use:
    // SQLITE_OK, or the failing code.
    static int Step(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Runs `steps` (SQLITE_OK or the failing code) in a transaction that
    // also moves the generation on, then moves on the count beside the
    // store. SQLITE_OK, or the first failure (described in `error`), the
    // transaction rolled back.
    template <typename Steps>
    int Commit(Steps&& steps, std::string& error) {
        const long long next = generation < INT_MAX ? generation + 1 : generation;
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = steps();
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(next)).c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            error = Describe(db, rc);
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return rc;
        }
        generation = next;
        NoteGeneration();
        return SQLITE_OK;
    }

    // The count beside the store, after a commit. Not synced: written after
    // the commit's own sync, it can only ever fall behind the store.
    void NoteGeneration() {
        if (path.empty() || readOnly) return;
        if (generationFd < 0) generationFd = ::open(GenerationFile(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (!WriteGeneration(generationFd, generation) && !generationWarned) {
            generationWarned = true;
            Log::Error("Saved data " + path + ": cannot write " + GenerationFile(path) + " (" + std::strerror(errno) +
                       "); commits lost to a crash may then go unnoticed");
        }
    }

    void Save(const std::string& key, const Value& value) {
        if (batchDepth > 0) {
            pending.insert_or_assign(key, value);
            return;
        }
        if (!upsert) {
            return;
        }
        BindText(upsert, 1, key);
        BindValue(upsert, 2, value);
        Run(upsert, "save key", key);
    }

    template <typename T>
    void Set(const std::string& key, T value) {
        // The mirror takes the value first: a failed write still holds for this run.
        auto [it, inserted] = mirror.insert_or_assign(key, Value(std::move(value)));
        Save(key, it->second);
    }

    template <typename T>
    T GetAs(const std::string& key, const T& defaultValue) const {
        const auto it = mirror.find(key);
        if (it == mirror.end()) {
            return defaultValue;
        }
        const T* held = std::get_if<T>(&it->second);
        return held ? *held : defaultValue;
    }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::Open(const std::string& path) {
    Close();
    if (path.empty()) {
        Log::Error("Saved data: no file given; running from memory only");
        return false;
    }
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            Log::Error("Saved data " + path + ": cannot create folder " + parent.string() + ": " + ec.message() +
                       "; running from memory only");
            return false;
        }
    }
    // A fresh store written from a damaged one, whose swap a crash cut short.
    if (!PathExists(path) && fs::is_regular_file(path + ".salvage", ec)) {
        fs::rename(path + ".salvage", path, ec);
        if (!ec) Log::Error("Saved data " + path + ": took up the fresh store a crash left unfinished");
    }

    // The count of commits beside the store, and what a session that ended
    // without closing left (the store and its log as found), in case the
    // store turns out to have lost commits.
    const std::optional<long long> lastCommit = ReadGeneration(path);
    std::string crashDb, crashWal;
    if (lastCommit && PathExists(path + "-wal")) {
        crashDb = ReadAll(path);
        crashWal = ReadAll(path + "-wal");
    }
    impl_->generation = lastCommit.value_or(0);

    // A store we may not write (or whose folder cannot take the WAL beside
    // it) is read as it stands.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const bool readOnly = PathExists(path) && (access(path.c_str(), W_OK) != 0 || access(folder.c_str(), W_OK) != 0);

    Impl::Failure failure;
    if (impl_->TryOpen(path, readOnly, failure)) {
        if (lastCommit && *lastCommit > impl_->openedAt) impl_->RollBack(*lastCommit, crashDb, crashWal);
        return true;
    }
    if (failure.trouble == Impl::Trouble::Locked) {
        Log::Error("Saved data " + path + " is locked by another program (" + failure.reason +
                   "); running from memory only");
        return false;
    }
    if (!PathExists(path)) {
        Log::Error("Saved data " + path + ": " + failure.reason + "; running from memory only");
        return false;
    }
    if (readOnly) {
        // Damaged and read-only: keep what reads, for this run.
        impl_->mirror = std::move(failure.salvaged);
        Log::Error("Saved data " + path + " is unusable (" + failure.reason + ") and read-only; kept its " +
                   std::to_string(impl_->mirror.size()) + " readable keys for this run, running from memory only");
        return false;
    }
    return impl_->ReplaceWith(path, std::move(failure.salvaged), failure.reason);
}

bool KeyValueStore::ReadOnly() const { return impl_->readOnly; }

void KeyValueStore::OpenInMemory() { Close(); }

void KeyValueStore::Close() {
    impl_->Flush();
    impl_->CloseDb();
    impl_->mirror.clear();
    impl_->path.clear();
    impl_->readOnly = false;
    impl_->generation = impl_->openedAt = 0;
}

const std::string& KeyValueStore::Path() const { return impl_->path; }

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const { return impl_->GetAs(key, defaultValue); }

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    return impl_->GetAs(key, defaultValue);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return impl_->GetAs(key, defaultValue);
}

std::optional<KeyValueStore::Value> KeyValueStore::Get(const std::string& key) const {
    const auto it = impl_->mirror.find(key);
    if (it == impl_->mirror.end()) {
        return std::nullopt;
    }
    return it->second;
}

void KeyValueStore::SetInt(const std::string& key, int value) { impl_->Set(key, value); }

void KeyValueStore::SetFloat(const std::string& key, float value) { impl_->Set(key, value); }

void KeyValueStore::SetString(const std::string& key, const std::string& value) { impl_->Set(key, value); }

bool KeyValueStore::HasKey(const std::string& key) const { return impl_->mirror.contains(key); }

void KeyValueStore::DeleteKey(const std::string& key) {
    impl_->mirror.erase(key);
    if (impl_->batchDepth > 0) {
        impl_->pending.insert_or_assign(key, std::nullopt);
    } else if (impl_->deleteOne) {
        BindText(impl_->deleteOne, 1, key);
        impl_->Run(impl_->deleteOne, "delete key", key);
    }
}

void KeyValueStore::DeleteAll() {
    impl_->mirror.clear();
    if (impl_->batchDepth > 0) {
        impl_->pending.clear();
        impl_->clearAll = true;
    } else if (impl_->deleteAll) {
        impl_->Run(impl_->deleteAll, "delete", "all keys");
    }
}

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) { ++store_.impl_->batchDepth; }

KeyValueStore::Batch::~Batch() {
    if (--store_.impl_->batchDepth == 0) store_.impl_->Flush();
}

KeyValueStore& Prefs() {
    static KeyValueStore store;
    return store;
}

}  // namespace rifle
