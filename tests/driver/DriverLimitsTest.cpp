// The driver shrugs off what a careless script or a hostile line sends it:
// every line gets one valid reply, absurd counts are refused, and its
// temporary data folder goes on every way out.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "TempDir.h"
#include "platform/automation/Automation.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/KeyValueStore.h"

using namespace rifle;
using namespace std::string_literals;

namespace {

using DriverLineTest = EngineFixture;

// Runs one line and parses its reply with the engine's own reader, so every test that goes through
// here also checks that the reply is valid. It uses EXPECT because the ASSERT macros return
// without a value and cannot stand in a function that returns Json.
Json Reply(const std::string& line) {
    Automation::LineResult r = Automation::RunLine(line, false);
    Json j;
    std::string error;
    EXPECT_TRUE(ParseJson(r.reply, j, error)) << "reply is not valid JSON/UTF-8: " << error;
    return j;
}

TEST_F(DriverLineTest, BadLinesGetOneValidReplyNamingTheFault) {
    // Each bracket is closed, so the line is well formed and its depth is the only thing to
    // refuse.
    std::string deepExpect = R"({"op": "time", "expect": )" + std::string(50000, '[') + std::string(50000, ']') + "}";
    // Several numbers sit just past a limit: 4294967297 is 2^32 + 1 and would wrap to 1 in 32
    // bits, 4294967296 would wrap to 0, and 1e300 fits a double but not a float. The last text
    // needs the s suffix, since a plain literal would end at its NUL and check less than it shows.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"op\": \"sc\xFF\xFEne\"}", "malformed command"},
        {"{\"op\": \"scene\", \"x\": 1e400}", "number out of range"},
        {deepExpect, "nested deeper than"},
        {R"({"op": "frames", "n": 1000000000000})", "at most 216000"},
        {R"({"op": "frames", "n": 18446744073709551615})", "at most 216000"},
        {R"({"op": "run", "seconds": 1e12})", "more than 216000 frames"},
        {R"({"op": "run", "seconds": 1e300})", "finite number a float can hold"},
        {R"({"op": "prefs.set", "key": "coins", "int": 4294967297})", "int out of range"},
        {R"({"op": "load", "index": 4294967296})", "no scene at build index 4294967296"},
        {R"({"op": "raycast", "from": [0, 1, 0], "dir": [0, -1, 0], "mask": 4294967297})", "\"mask\" must be a 32-bit integer"},
        // A NUL ends the parser's input: what came after it went unread.
        {std::string(R"({"op": "scene"})") + '\0' + R"(, "op": "quit")", "a NUL byte at byte 15, with trailing garbage"},
        {R"({"op": "button", "name": "Fire\u0000", "state": "down"})", "no button named 'Fire\0' (known:"s},
    };
    for (const auto& [line, want] : cases) {
        Json j = Reply(line);
        // The default is true, so a reply without an "ok" field fails too. The printed line is cut
        // at 80 characters to keep the 100,000 brackets out of the log.
        EXPECT_EQ(j.value("ok", true), false) << line.substr(0, 80);
        EXPECT_NE(j.value("error", "").find(want), std::string::npos) << DumpJson(j).substr(0, 300);
    }
    EXPECT_FALSE(Prefs().HasKey("coins"));  // 2^32 + 1 was not stored as 1
}

TEST_F(DriverLineTest, RunningOutOfMemoryIsTheCommandsError) {
    // The command throws what a failed allocation throws, without using up any memory. The static
    // keeps it registered once per process, even when the tests are repeated.
    static const bool registered = Automation::Register("test.exhaust", [](const Json&) -> Json { throw std::bad_alloc(); });
    ASSERT_TRUE(registered);
    EXPECT_EQ(Reply(R"({"op": "test.exhaust"})"), Json({{"ok", false}, {"error", "out of memory"}}));
}

TEST_F(DriverLineTest, AnErrorAboutABadByteIsEscapedInTheReply) {
    // The key is valid JSON text with a valid code point, but the log line
    // mentions a file name built from raw bytes elsewhere: replies stay UTF-8.
    Json j = Reply("{\"op\": \"load\", \"file\": \"scenes/\xC3\xA9t\xC3\xA9.scene.json\"}");
    EXPECT_FALSE(j["ok"].get<bool>());
    // The two-byte letters must come back whole once the reply is parsed, neither dropped nor
    // replaced.
    EXPECT_NE(j["error"].get<std::string>().find("\xC3\xA9t\xC3\xA9"), std::string::npos);
}

TEST_F(DriverLineTest, DeepExpectationsAreComparedWithinTheLimit) {
    // As deep as a line may go: the comparison walks it without trouble.
    const std::string v = std::string(kMaxJsonDepth - 2, '[') + std::string(kMaxJsonDepth - 2, ']');
    Automation::LineResult r = Automation::RunLine(R"({"op": "scene", "expect": )" + v + "}", true);
    // The scene's value is no nest of arrays, so the check has to fail, and the problem repeats
    // the whole expected text, however deep.
    EXPECT_EQ(r.problem, "expected " + v);
}

TEST_F(DriverLineTest, TextChecksLookForTheTextInTheValue) {
    // {"op":"scene"} answers {"index":...,"name":"..."}: "name" is in it, "whiz" is not.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"op": "scene", "expect_contains": "name"})", ""},
        {R"({"op": "scene", "expect_contains": "whiz"})", "value does not contain \"whiz\""},
        {R"({"op": "scene", "expect_not_contains": "whiz"})", ""},
        {R"({"op": "scene", "expect_not_contains": "name"})", "value contains \"name\""},
        {R"({"op": "nonsense", "expect_not_contains": "name"})", "command failed"},
    };
    // An empty problem means the check passed. The last case matters most: a failed command has no
    // value to search, and that must not pass as "does not contain".
    for (const auto& [line, problem] : cases) EXPECT_EQ(Automation::RunLine(line, false).problem, problem) << line;
}

// ---- the driver process ----

struct DriveResult {
    // The raw status from std::system, to be read with WIFEXITED and WEXITSTATUS; it is not the
    // exit code itself.
    int status = -1;
    std::string err;
};

// Runs the driver through the shell with tmp as its temporary folder, and returns its status and
// what it wrote to stderr. args and env go into the command as they are, so callers quote any path
// in them.
DriveResult Drive(const std::string& args, const std::filesystem::path& tmp, const std::string& input = "",
                  const std::string& env = "") {
    // The input and error files get a folder of their own, so that whatever is found in tmp
    // afterwards was left by the driver.
    TempDir io("rifleman-drive-io");
    // The unnamed stream closes at the end of this statement, so the input is fully written before
    // the shell opens it.
    std::ofstream(io.Path() / "in.jsonl") << input;
    std::string cmd = env + " TMPDIR='" + tmp.string() + "' RIFLEMAN_HEADLESS=1 '" RIFLEMAN_DRIVE "' " + args + " < '" +
                      (io.Path() / "in.jsonl").string() + "' > /dev/null 2> '" + (io.Path() / "err").string() + "'";
    DriveResult r;
    r.status = std::system(cmd.c_str());
    std::ifstream e(io.Path() / "err");
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

bool IsEmpty(const std::filesystem::path& dir) { return std::filesystem::is_empty(dir); }

TEST(DriverProcessTest, AMissingTempFolderIsReported) {
    DriveResult r = Drive("--temp-data", "/nonexistent/rifleman-tmp");
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 2);
    EXPECT_NE(r.err.find("--temp-data: no temporary folder"), std::string::npos) << r.err;
}

TEST(DriverProcessTest, AFirstSceneThatCannotLoadSaysWhy) {
    TempDir content("rifleman-drive-content");
    std::filesystem::create_directories(content.Path() / "scenes");
    std::ofstream(content.Path() / "scenes" / "project.json") << R"({"scenes": []})";
    // The build list is empty, which is why the message gives the first scene's name as ''. The
    // input is empty too, so the driver finds the end of it at once.
    DriveResult r = Drive("--temp-data", content.Path(), "", "RIFLEMAN_CONTENT_DIR='" + content.Path().string() + "'");
    EXPECT_NE(r.err.find("first scene '' did not load: the build list in scenes/project.json names no scene"), std::string::npos)
        << r.err;
}

TEST(DriverProcessTest, TheTemporaryDataFolderGoesOnEveryWayOut) {
    TempDir tmp("rifleman-drive-tmp");
    // The path leads out of tmp to a file beside it that is not created here, so tmp itself stays
    // empty.
    const std::string script = (tmp.Path() / ".." / "rifleman-missing-script.jsonl").string();
    struct Case {
        const char* what;
        std::string args, input;
        int exitCode;
    };
    const Case cases[] = {
        {"end of input", "--temp-data", R"({"op": "scene"})", 0},
        {"quit", "--temp-data", R"({"op": "prefs.set", "key": "a", "int": 1})" "\n" R"({"op": "quit"})", 0},
        {"a failed check", "--temp-data --check", R"({"op": "scene", "expect": "nope"})", 1},
        {"a missing script", "--temp-data '" + script + "'", "", 2},
    };
    for (const Case& c : cases) {
        DriveResult r = Drive(c.args, tmp.Path(), c.input);
        ASSERT_TRUE(WIFEXITED(r.status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(r.status), c.exitCode) << c.what << ": " << r.err;
        // The cases share one folder, so it must be empty again after each; something left by one
        // would also fail those after it.
        EXPECT_TRUE(IsEmpty(tmp.Path())) << c.what;
    }
    // Killed while it waits for input.
    std::string cmd = "TMPDIR='" + tmp.Path().string() + "' RIFLEMAN_HEADLESS=1 sh -c '(sleep 5) | \"" RIFLEMAN_DRIVE
                      "\" --temp-data & pid=$!; sleep 1; kill -TERM $pid; wait $pid' > /dev/null 2>&1";
    // The sleep holds the pipe open, so the driver waits for input instead of ending by itself. In
    // a pipeline $! is the last process, the driver, so the signal goes to it after a second to
    // start up. The wait makes sure it has ended before the folder is checked.
    std::system(cmd.c_str());
    EXPECT_TRUE(IsEmpty(tmp.Path())) << "after SIGTERM";
}

}  // namespace
