#pragma once
// The saved-data store: ints, floats and strings under case-sensitive text
// keys, kept in SQLite in the data folder. A set is visible to the next get
// at once and is committed before the setter returns (WAL, synchronous
// NORMAL: it survives a crash of the process). A getter of one type on a key
// holding another type returns that getter's default.
//
// The store keeps an in-memory mirror of the table, so reads never touch the
// disk; writes go through to SQLite immediately.
//
// A store that cannot be opened or fails its integrity check is moved aside
// (renamed with a ".corrupt-<unix time>" suffix), an error line is logged and
// a fresh empty store is started. If even that fails, the store runs from
// memory only and says so in the log: never a crash.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace rifle {

class KeyValueStore {
public:
    using Value = std::variant<int, float, std::string>;

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating if needed) the database file. Closes any open one.
    // Returns false when it fell back to memory only.
    bool Open(const std::string& path);
    // An in-memory store, nothing written to disk (tests, benchmarks).
    void OpenInMemory();
    void Close();
    const std::string& Path() const;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    std::optional<Value> Get(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The engine's store, reached from anywhere (like the rest of the engine's
// services it is set up by the Engine; before that it is an in-memory store).
KeyValueStore& Prefs();

}  // namespace rifle
