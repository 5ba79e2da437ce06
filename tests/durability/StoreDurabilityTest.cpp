// Saved data through crashes, many times over (make durability): a process
// killed with SIGKILL at a random moment while it saves, and power losses,
// where the writes not yet synced to the disk are each dropped or kept at
// random (as SQLite's own crash tests do). After each one, every value the
// store acknowledged reads back as written, or as the write in flight, and
// never as an older one unless the loss was logged.
//
// RIFLEMAN_DURABILITY_TRIALS sets the trials of each kind (default 100).

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

namespace rifle {
namespace {

namespace fs = std::filesystem;

int Trials() {
    const char* env = std::getenv("RIFLEMAN_DURABILITY_TRIALS");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 100;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What a key holds, as text: "i:5", "s:text", or "-" for no value.
using State = std::map<std::string, std::string>;

std::string Held(const KeyValueStore& store, const std::string& key) {
    const auto v = store.Get(key);
    if (!v) return "-";
    if (const int* i = std::get_if<int>(&*v)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&*v)) return "f:" + std::to_string(*f);
    return "s:" + std::get<std::string>(*v);
}

// One write of the workload: a key of six, an int, a text or a delete.
struct Write {
    std::string key, value;
};

Write NextWrite(std::mt19937& rng, int n) {
    Write w{"k" + std::to_string(rng() % 6), ""};
    const unsigned kind = rng() % 10;
    w.value = kind < 5 ? "i:" + std::to_string(n) : kind < 9 ? "s:" + std::string(rng() % 300, 'a' + n % 26) : "-";
    return w;
}

void Apply(KeyValueStore& store, const Write& w) {
    if (w.value == "-") store.DeleteKey(w.key);
    else if (w.value[0] == 'i') store.SetInt(w.key, std::stoi(w.value.substr(2)));
    else store.SetString(w.key, w.value.substr(2));
}

// Checks the reopened store against the acknowledged state and the write
// in flight; returns what it holds now. `losses` counts the keys found
// older with the loss logged.
State Verify(const std::string& path, const State& acked, const std::optional<Write>& inFlight, const std::string& trial,
             int& losses, int& inFlightLanded) {
    LogCapture log;
    KeyValueStore store;
    EXPECT_TRUE(store.Open(path)) << trial;
    const bool lossLogged = log.Contains(LogLevel::Error, "lost commits");
    State now;
    for (int k = 0; k < 6; ++k) {
        const std::string key = "k" + std::to_string(k);
        const std::string held = Held(store, key);
        now[key] = held;
        const auto it = acked.find(key);
        const std::string want = it == acked.end() ? "-" : it->second;
        if (held == want) continue;
        if (inFlight && inFlight->key == key && inFlight->value == held) {
            ++inFlightLanded;
            continue;
        }
        if (lossLogged) {
            ++losses;
            continue;
        }
        ADD_FAILURE() << trial << ": " << key << " reads " << held << ", acknowledged " << want
                      << (inFlight ? ", in flight " + inFlight->key + "=" + inFlight->value : std::string());
    }
    return now;
}

// ---- kill -9 ----

TEST(StoreDurabilityTest, EveryAcknowledgedValueOutlivesAKill) {
    Log::SetEcho(false);
    TempDir dir;
    const std::string path = (dir.Path() / "prefs.db").string();
    std::mt19937 rng(20);
    State acked;
    int losses = 0, landed = 0, writes = 0;
    const int trials = Trials();
    for (int t = 0; t < trials; ++t) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const unsigned seed = rng();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Says "B" before each write and "A" once it returned.
            close(fds[0]);
            std::mt19937 work(seed);
            KeyValueStore store;
            store.Open(path);
            for (int n = 0;; ++n) {
                const Write w = NextWrite(work, n);
                const std::string before = "B " + w.key + " " + w.value + "\n";
                if (write(fds[1], before.data(), before.size()) < 0) _exit(3);
                Apply(store, w);
                if (write(fds[1], "A\n", 2) < 0) _exit(3);
            }
        }
        close(fds[1]);
        usleep(5000 + rng() % 150000);  // from before the store is open to a few dozen commits in
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
        std::string said;
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
        close(fds[0]);

        std::optional<Write> inFlight;
        std::istringstream lines(said);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("B ", 0) == 0) {
                const size_t space = line.find(' ', 2);
                inFlight = Write{line.substr(2, space - 2), line.substr(space + 1)};
            } else if (line == "A" && inFlight) {
                acked[inFlight->key] = inFlight->value;
                inFlight.reset();
                ++writes;
            }
        }
        acked = Verify(path, acked, inFlight, "kill " + std::to_string(t), losses, landed);
    }
    std::printf("kill -9: %d trials, %d acknowledged writes, %d writes in flight found written, %d logged losses\n", trials,
                writes, landed, losses);
}

// ---- power loss ----

// A file system between SQLite and the disk that remembers, per file, what
// was last synced and the writes since, and can lose power: from the chosen
// write or sync on, every write fails, and afterwards each unsynced write
// is kept or dropped at random.
struct PowerLoss {
    struct Op {
        bool truncate = false;
        sqlite3_int64 offset = 0;
        std::string data;
    };
    struct File {
        std::string synced;
        std::vector<Op> since;
    };
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    std::map<std::string, File> files;
    long ops = 0, failAt = -1;
    bool dead = false;

    // True when this write or sync is where the power goes.
    bool Down() {
        if (dead) return true;
        if (++ops == failAt) dead = true;
        return dead;
    }
    File& Track(const char* name) {
        auto [it, fresh] = files.try_emplace(name);
        if (fresh) it->second.synced = ReadFile(name);  // what was there is on the disk
        return it->second;
    }
    // The disk after the power came back.
    void Restore(std::mt19937& rng) {
        for (auto& [name, f] : files) {
            std::string image = f.synced;
            for (const Op& op : f.since) {
                if (rng() % 2) continue;
                if (op.truncate) {
                    image.resize(static_cast<size_t>(op.offset));
                } else {
                    const size_t end = static_cast<size_t>(op.offset) + op.data.size();
                    if (image.size() < end) image.resize(end, '\0');
                    image.replace(static_cast<size_t>(op.offset), op.data.size(), op.data);
                }
            }
            WriteFile(name, image);
            std::error_code ec;
            fs::remove(name + "-shm", ec);  // shared memory does not outlive the machine
        }
        Reset();
    }
    void Reset() {
        files.clear();
        ops = 0;
        failAt = -1;
        dead = false;
    }
};

PowerLoss gPower;

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;  // valid until close; null for temporary files
};

ShimFile* Shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Shim(f)->real; }

int ShimClose(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int ShimRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return Real(f)->pMethods->xRead(Real(f), p, n, off); }
int ShimWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (gPower.Down()) return SQLITE_IOERR_WRITE;
    if (Shim(f)->name) gPower.Track(Shim(f)->name).since.push_back({false, off, std::string(static_cast<const char*>(p), static_cast<size_t>(n))});
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
int ShimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (gPower.Down()) return SQLITE_IOERR_TRUNCATE;
    if (Shim(f)->name) gPower.Track(Shim(f)->name).since.push_back({true, size, {}});
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int ShimSync(sqlite3_file* f, int flags) {
    if (gPower.Down()) return SQLITE_IOERR_FSYNC;
    const int rc = Real(f)->pMethods->xSync(Real(f), flags);
    if (rc == SQLITE_OK && Shim(f)->name) {
        PowerLoss::File& file = gPower.Track(Shim(f)->name);
        file.synced = ReadFile(Shim(f)->name);
        file.since.clear();
    }
    return rc;
}
int ShimFileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int ShimLock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int ShimUnlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int ShimReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int ShimControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int ShimSector(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int ShimDevice(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShimShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), i, sz, extend, p);
}
int ShimShmLock(sqlite3_file* f, int off, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), off, n, flags); }
void ShimShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShimShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }
// No memory-mapped reads: every read goes through ShimRead.
int ShimFetch(sqlite3_file*, sqlite3_int64, int, void** p) {
    *p = nullptr;
    return SQLITE_OK;
}
int ShimUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kShimMethods = {3,           ShimClose,     ShimRead,     ShimWrite,     ShimTruncate,
                                         ShimSync,    ShimFileSize,  ShimLock,     ShimUnlock,    ShimReserved,
                                         ShimControl, ShimSector,    ShimDevice,   ShimShmMap,    ShimShmLock,
                                         ShimShmBarrier, ShimShmUnmap, ShimFetch,  ShimUnfetch};

int ShimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* s = Shim(f);
    s->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(ShimFile));
    s->name = name;
    s->base.pMethods = nullptr;
    const int rc = gPower.real->xOpen(gPower.real, name, s->real, flags, outFlags);
    if (s->real->pMethods) s->base.pMethods = &kShimMethods;
    if (rc == SQLITE_OK && name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL))) gPower.Track(name);
    return rc;
}

int ShimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (gPower.dead) return SQLITE_IOERR_DELETE;
    gPower.files.erase(name);  // a removal is taken as done for good
    return gPower.real->xDelete(gPower.real, name, syncDir);
}

TEST(StoreDurabilityTest, EveryAcknowledgedValueOutlivesAPowerLoss) {
    Log::SetEcho(false);
    gPower.real = sqlite3_vfs_find(nullptr);
    ASSERT_NE(gPower.real, nullptr);
    gPower.vfs = *gPower.real;
    gPower.vfs.zName = "rifleman-power-loss";
    gPower.vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + gPower.real->szOsFile;
    gPower.vfs.xOpen = ShimOpen;
    gPower.vfs.xDelete = ShimDelete;
    gPower.vfs.pNext = nullptr;
    ASSERT_EQ(sqlite3_vfs_register(&gPower.vfs, 1), SQLITE_OK);

    TempDir dir;
    const std::string path = (dir.Path() / "prefs.db").string();
    std::mt19937 rng(21);
    State acked;
    int losses = 0, landed = 0, writes = 0, cutInOpen = 0, closing = 0;
    const int trials = Trials();
    for (int t = 0; t < trials; ++t) {
        gPower.Reset();
        const std::string generationBefore = ReadFile(path + "-generation");
        // A third of the losses come while the store closes, copying its log
        // into the file; the rest somewhere in up to 40 writes.
        const bool whileClosing = rng() % 3 == 0;
        gPower.failAt = whileClosing ? -1 : 1 + static_cast<long>(rng() % 120);
        const int count = whileClosing ? 1 + static_cast<int>(rng() % 8) : 40;
        std::optional<Write> inFlight;
        {
            KeyValueStore store;
            store.Open(path);
            if (gPower.dead) ++cutInOpen;
            for (int n = 0; n < count && !gPower.dead; ++n) {
                const Write w = NextWrite(rng, t * 40 + n);
                inFlight = w;
                Apply(store, w);
                if (gPower.dead) break;
                acked[w.key] = w.value;
                inFlight.reset();
                ++writes;
            }
            if (whileClosing && !gPower.dead) {
                gPower.failAt = gPower.ops + 1 + static_cast<long>(rng() % 12);
                ++closing;
            } else {
                gPower.dead = true;  // the power goes with the store still open
            }
        }
        gPower.Restore(rng);
        // The count beside the store is written without a sync: it too may
        // come back as it was.
        if (rng() % 2) {
            if (generationBefore.empty()) fs::remove(path + "-generation");
            else WriteFile(path + "-generation", generationBefore);
        }
        acked = Verify(path, acked, inFlight, "power loss " + std::to_string(t), losses, landed);
    }
    sqlite3_vfs_unregister(&gPower.vfs);
    std::printf("power loss: %d trials (%d while opening, %d while closing), %d acknowledged writes, %d writes in flight found "
                "written, %d logged losses\n",
                trials, cutInOpen, closing, writes, landed, losses);
}

}  // namespace
}  // namespace rifle
