#pragma once
// The saved-data store: ints, floats and strings under case-sensitive text
// keys, kept in SQLite in the data folder. A set is visible to the next get
// at once and is committed and synced to the disk before the setter returns
// (WAL, synchronous FULL: it survives a crash of the process and a power
// loss). A getter of one type on a key holding another type returns that
// getter's default.
//
// Each commit also moves on a count of the commits made (in the file, and
// after the commit in "<store>-generation" beside it). A store that opens
// older than that count lost commits it had acknowledged, as when SQLite
// drops the frames of a write-ahead log from a damaged one on: that is
// logged as damage, the files as found are kept beside the store
// ("<store>.rolled-back-<unix time>" and its "-wal"), and the log is
// replayed by hand, each frame checked on its own; what it gives back is
// written back when every page it needs passed its check, and otherwise
// the store keeps what it opened with.
//
// The store keeps an in-memory mirror of the table, so reads never touch the
// disk; writes go through to SQLite immediately.
//
// A store that fails its full integrity check (or whose check itself
// fails) has every row that can still be read copied into a fresh store before the damaged file is moved aside
// (renamed with a ".corrupt-<unix time>" suffix), and an error line says so;
// a file that is not a store at all is moved aside for a fresh empty one. A
// write that finds the file damaged does the same from the mirror, so the
// session's values are kept. A store that is valid but cannot be written
// (read-only file or folder) is read and reported read-only; changes then
// last for the run. A store another program holds locked is reported as
// locked. When nothing else works the store runs from memory only and says
// so in the log: never a crash.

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
    // True when the open file is read but not written.
    bool ReadOnly() const;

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

    // Holds back the commits of the sets and deletes made while it lives,
    // and writes them all in one transaction, synced once, as it ends: a
    // mission's end saves several keys, and each sync costs milliseconds.
    // Reads see every value at once; a crash before the batch ends loses
    // what it held. A batch opened inside another joins it, and closing
    // the store writes what an open batch holds.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The engine's store, reached from anywhere (like the rest of the engine's
// services it is set up by the Engine; before that it is an in-memory store).
KeyValueStore& Prefs();

}  // namespace rifle
