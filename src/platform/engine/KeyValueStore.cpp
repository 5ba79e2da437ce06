#include "platform/engine/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <unordered_map>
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

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteOne = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    std::string path;
    std::unordered_map<std::string, Value> mirror;

    struct Failure {
        std::string reason;
        bool broken = true;
    };

    void CloseDb() {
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
        failure.broken = LooksBroken(rc);
        CloseDb();
        return false;
    }

    bool TryOpen(const std::string& file, Failure& failure) {
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            return Fail(rc, "cannot open", failure);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        std::string result;
        rc = QueryText(db, "PRAGMA quick_check", result);
        if (rc != SQLITE_OK) {
            return Fail(rc, "integrity check failed", failure);
        }
        if (result != "ok") {
            failure.reason = "integrity check: " + result;
            failure.broken = true;
            CloseDb();
            return false;
        }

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
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            rc = QueryText(db, "PRAGMA synchronous", result);
        }
        if (rc != SQLITE_OK || result != "1") {
            Log::Error("Saved data " + file + ": synchronous is '" + result + "', not NORMAL" +
                       (rc != SQLITE_OK ? " (" + Describe(db, rc) + ")" : std::string()));
        }

        std::unordered_map<std::string, Value> loaded;
        rc = Load(loaded);
        if (rc != SQLITE_OK) {
            return Fail(rc, "cannot read table", failure);
        }
        mirror = std::move(loaded);
        path = file;
        if (sqlite3_db_readonly(db, "main") == 1) {
            Log::Error("Saved data " + file + " is read-only; changes will not be saved");
        }
        return true;
    }

    int Load(std::unordered_map<std::string, Value>& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!keyText) {
                continue;
            }
            std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            switch (sqlite3_column_type(stmt, 1)) {
                case SQLITE_INTEGER: {
                    const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
                    out.insert_or_assign(std::move(key),
                                         static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v));
                    break;
                }
                case SQLITE_FLOAT:
                    out.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 1)));
                    break;
                case SQLITE_TEXT:
                case SQLITE_BLOB: {
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
                    const int size = sqlite3_column_bytes(stmt, 1);
                    out.insert_or_assign(std::move(key), std::string(bytes ? bytes : "", static_cast<size_t>(size)));
                    break;
                }
                default:  // NULL: nothing stored
                    break;
            }
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Runs a kept statement once; reports failures with the key involved.
    void Run(sqlite3_stmt* stmt, const char* action, const std::string& key) {
        const int rc = sqlite3_step(stmt);
        std::string error;
        if (rc != SQLITE_DONE) {
            error = Describe(db, rc);
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) {
            Log::Error(std::string("Saved data ") + path + ": could not " + action + " '" + key + "': " + error);
        }
    }

    void Save(const std::string& key, const Value& value) {
        if (!upsert) {
            return;
        }
        BindText(upsert, 1, key);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(upsert, 2, static_cast<double>(*f));
        } else {
            BindText(upsert, 2, std::get<std::string>(value));
        }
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

    Impl::Failure failure;
    if (impl_->TryOpen(path, failure)) {
        return true;
    }
    if (!failure.broken || !PathExists(path)) {
        Log::Error("Saved data " + path + ": " + failure.reason + "; running from memory only");
        return false;
    }
    std::string moveError;
    const std::string aside = MoveAside(path, moveError);
    if (aside.empty()) {
        Log::Error("Saved data " + path + " is unusable (" + failure.reason + ") and cannot be moved aside (" +
                   moveError + "); running from memory only");
        return false;
    }
    Log::Error("Saved data " + path + " is unusable (" + failure.reason + "); moved it to " + aside +
               " and started a fresh store");

    Impl::Failure retry;
    if (impl_->TryOpen(path, retry)) {
        return true;
    }
    Log::Error("Saved data " + path + ": cannot create a fresh store: " + retry.reason + "; running from memory only");
    return false;
}

void KeyValueStore::OpenInMemory() { Close(); }

void KeyValueStore::Close() {
    impl_->CloseDb();
    impl_->mirror.clear();
    impl_->path.clear();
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
    if (impl_->deleteOne) {
        BindText(impl_->deleteOne, 1, key);
        impl_->Run(impl_->deleteOne, "delete key", key);
    }
}

void KeyValueStore::DeleteAll() {
    impl_->mirror.clear();
    if (impl_->deleteAll) {
        impl_->Run(impl_->deleteAll, "delete", "all keys");
    }
}

KeyValueStore& Prefs() {
    static KeyValueStore store;
    return store;
}

}  // namespace rifle
