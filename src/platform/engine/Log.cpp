#include "platform/engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

namespace rifle {
namespace {

struct SinkEntry {
    int id = -1;
    std::shared_ptr<Log::Sink> sink;
};

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string filePath;
    bool echo = true;
    int nextSinkId = 1;
    // Copy-on-write: a line grabs the current list without copying it, and
    // sinks added or removed mid-dispatch take effect from the next line.
    std::shared_ptr<const std::vector<SinkEntry>> sinks = std::make_shared<const std::vector<SinkEntry>>();
};

// Never destroyed: objects torn down at exit (the store, the engine) may
// still log on their way out.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

// Set while this thread hands a line to the sinks, so a sink that logs
// does not feed itself forever.
thread_local bool tInSinks = false;

std::string FormatLine(LogLevel level, std::string_view text) {
    using Clock = std::chrono::system_clock;
    const auto now = Clock::now();
    const std::time_t seconds = Clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[40] = {};
    const size_t len = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(stamp + len, sizeof stamp - len, ".%03d", static_cast<int>(millis));

    std::string line;
    line.reserve(text.size() + 32);
    line += stamp;
    line += level == LogLevel::Info ? " INFO  " : " ERROR ";
    line += text;
    line += '\n';
    return line;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }

void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::shared_ptr<const std::vector<SinkEntry>> sinks;
    {
        std::lock_guard lock(state.mutex);
        if (state.echo || state.file) {
            const std::string line = FormatLine(level, text);
            if (state.echo) {
                std::fwrite(line.data(), 1, line.size(), stderr);
            }
            if (state.file) {
                std::fwrite(line.data(), 1, line.size(), state.file);
                // Flush per line: the lines before a crash are the ones we want.
                std::fflush(state.file);
            }
        }
        if (!tInSinks) {
            sinks = state.sinks;
        }
    }
    // Sinks run unlocked so they may log or add/remove sinks themselves.
    if (!sinks || sinks->empty()) {
        return;
    }
    struct SinkGuard {
        SinkGuard() { tInSinks = true; }
        ~SinkGuard() { tInSinks = false; }
    } guard;
    for (const SinkEntry& entry : *sinks) {
        (*entry.sink)(level, text);
    }
}

void Log::OpenFile(const std::string& path) {
    CloseFile();
    if (path.empty()) {
        return;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    // "e": close-on-exec, so spawned helpers don't inherit the log.
    std::FILE* file = std::fopen(path.c_str(), "ae");
    if (!file) {
        const int err = errno;
        Error("Cannot open log file " + path + ": " + std::strerror(err));
        return;
    }
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file = file;
    state.filePath = path;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    state.filePath.clear();
}

const std::string& Log::FilePath() { return State().filePath; }

void Log::SetEcho(bool on) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = on;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextSinkId++;
    auto sinks = std::make_shared<std::vector<SinkEntry>>(*state.sinks);
    sinks->push_back({id, std::make_shared<Sink>(std::move(sink))});
    state.sinks = std::move(sinks);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto sinks = std::make_shared<std::vector<SinkEntry>>(*state.sinks);
    std::erase_if(*sinks, [id](const SinkEntry& entry) { return entry.id == id; });
    state.sinks = std::move(sinks);
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<LogCapture::Line> LogCapture::Take() {
    std::vector<Line> taken;
    taken.swap(lines_);
    return taken;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

}  // namespace rifle
