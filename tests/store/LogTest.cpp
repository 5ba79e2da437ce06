/*
 * Drives the static Log interface through its outputs: a file it appends to, a stderr echo,
 * registered sinks and the LogCapture helper. Log's settings outlive a single test, so the fixture
 * silences the echo before each one, then closes the file and turns the echo back on. Sinks are
 * not reset there, so a test that adds one has to remove it. File tests work inside the fixture's
 * temporary directory and read back what reached the disk.
 */
#include "TempDir.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace rifle {
namespace {

namespace fs = std::filesystem;

// Checks the shape only, down to three digits of milliseconds. The tests use regex_match, so
// nothing may stand before the stamp.
const std::string kStamp = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})";


// A file that cannot be opened gives an empty list, so the callers' line counts catch that too.
// Newlines are stripped.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    // Runs even when an ASSERT has left the test early, and before dir is destroyed, so the log
    // file is closed by the time its directory goes.
    void TearDown() override {
        Log::CloseFile();
        Log::SetEcho(true);
    }
    TempDir dir;
};

TEST_F(LogTest, FileGetsFormattedLinesAppendedAndFlushedAsTheyCome) {
    const fs::path path = dir.Path() / "logs" / "rifleman.log";
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the old line is on disk before
    // OpenFile. It would vanish if opening truncated the file.
    std::ofstream(path) << "from the last run\n";

    Log::OpenFile(path.string());
    EXPECT_EQ(Log::FilePath(), path.string());
    Log::Info("Mission 3 loaded");
    Log::Error("Missing texture rifle_diffuse");

    // Read while the file is still open: each line must already be on disk.
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "from the last run");
    // INFO is followed by two spaces and ERROR by one, which keeps the messages in one column.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(kStamp + " INFO  Mission 3 loaded"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(kStamp + " ERROR Missing texture rifle_diffuse"))) << lines[2];

    Log::CloseFile();
    EXPECT_EQ(Log::FilePath(), "");
    Log::Info("after close");
    EXPECT_EQ(ReadLines(path).size(), 3u);
}

TEST_F(LogTest, StderrEchoHasTheFileFormatAndCanBeTurnedOff) {
    Log::SetEcho(true);
    testing::internal::CaptureStderr();
    Log::Info("echoed");
    Log::Error("echoed error");
    const std::string echoed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_match(echoed, std::regex(kStamp + " INFO  echoed\n" + kStamp + " ERROR echoed error\n")))
        << echoed;

    // Reading the captured text also ended that capture, so the quiet half starts its own.
    Log::SetEcho(false);
    testing::internal::CaptureStderr();
    Log::Info("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogTest, SinksGetRawLinesUntilRemoved) {
    std::vector<std::pair<LogLevel, std::string>> first;
    std::vector<std::string> second;
    // The sinks write to locals by reference, so both must be removed before this test returns.
    const int a = Log::AddSink([&](LogLevel level, std::string_view text) { first.emplace_back(level, text); });
    const int b = Log::AddSink([&](LogLevel, std::string_view text) { second.emplace_back(text); });
    EXPECT_NE(a, b);

    Log::Info("one");
    Log::Error("two");
    Log::RemoveSink(a);
    Log::Info("three");
    Log::RemoveSink(b);
    Log::Info("four");

    const std::vector<std::pair<LogLevel, std::string>> wantFirst = {{LogLevel::Info, "one"}, {LogLevel::Error, "two"}};
    EXPECT_EQ(first, wantFirst);
    EXPECT_EQ(second, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(LogTest, SinkThatLogsOrChangesSinksNeitherRecursesNorDeadlocks) {
    const fs::path path = dir.Path() / "rifleman.log";
    Log::OpenFile(path.string());
    int calls = 0;
    int added = -1;
    // "ping" calls the sink once. The line logged inside reaches the file but no sink, so calls
    // stays at 1 while the file gets two lines.
    const int id = Log::AddSink([&](LogLevel, std::string_view text) {
        ++calls;
        Log::Info("sink saw " + std::string(text));
        added = Log::AddSink([](LogLevel, std::string_view) {});
        Log::RemoveSink(added);
    });
    Log::Info("ping");
    Log::RemoveSink(id);

    EXPECT_EQ(calls, 1);
    // The sink's own line is not lost, it just doesn't go round again.
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("INFO  sink saw ping"), std::string::npos) << lines[1];
}

TEST_F(LogTest, CaptureCollectsOnlyWhileAlive) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("weapon ready");
        Log::Error("ammo table missing");
        EXPECT_TRUE(inner.Contains(LogLevel::Error, "table missing"));
        EXPECT_FALSE(inner.Contains(LogLevel::Info, "table missing"));
        EXPECT_FALSE(inner.Contains(LogLevel::Error, "weapon"));

        const std::vector<LogCapture::Line> taken = inner.Take();
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(taken[0].text, "weapon ready");
        EXPECT_EQ(taken[1].level, LogLevel::Error);
        EXPECT_TRUE(inner.Lines().empty());
    }
    Log::Info("after inner is gone");  // must not reach the dead capture
    // The outer capture saw both lines logged during the inner one's life plus the last, and
    // inner.Take() removed nothing from it.
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[2].text, "after inner is gone");
}

TEST_F(LogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
    std::ofstream(dir.Path() / "plain-file") << "x";
    // The parent of this path is a regular file, so opening fails whatever the user's permissions
    // are.
    const std::string path = (dir.Path() / "plain-file" / "rifleman.log").string();
    LogCapture capture;
    Log::OpenFile(path);
    EXPECT_EQ(Log::FilePath(), "");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path));
    Log::Info("still here");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still here"));
}

}  // namespace
}  // namespace rifle
