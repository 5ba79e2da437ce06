#pragma once
// Plain text log lines at info and error level. Every line goes to stderr,
// to the log file in the data folder (once one is opened) and to every
// capture hook (tests and the automation driver read the log this way).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rifle {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Opens (appending) the log file; later lines also go there. An empty
    // path closes it. A file that cannot be opened is reported on stderr.
    static void OpenFile(const std::string& path);
    static void CloseFile();
    static const std::string& FilePath();

    // stderr echo is on by default; the driver turns it off so that its
    // stdout/stderr stay clean, tests turn it off to keep output short.
    static void SetEcho(bool on);

    // Capture hooks: returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects log lines while it lives (tests and the driver).
class LogCapture {
public:
    struct Line {
        LogLevel level = LogLevel::Info;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<Line> Take();
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    int id_ = -1;
    std::vector<Line> lines_;
};

}  // namespace rifle
