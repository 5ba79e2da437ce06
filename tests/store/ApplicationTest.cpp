/*
 * Checks the process-level services of Application: where saves go, how links are opened, whether
 * a network is there, the quit flag, and the screen and quality defaults. Most tests share a
 * fixture that captures the log and snapshots the environment variables they change, because the
 * outcome of a call is often visible only as log lines. Links are tested without a real browser:
 * PATH points either at an empty folder or at a script that writes down its arguments. Headless
 * mode, the reachability override, the quit flag and the quality level belong to the whole
 * process, so tests that change them have to put them back.
 */
#include "platform/engine/Application.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Log.h"

namespace rifle {
namespace {

namespace fs = std::filesystem;


std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the bytes as they are, with no newline conversion. A file that cannot be opened gives
    // an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts environment variables back as they were, set or unset.
class EnvGuard {
public:
    explicit EnvGuard(std::vector<std::string> names) {
        for (std::string& name : names) {
            const char* value = std::getenv(name.c_str());
            // The value is copied at once because a later setenv may invalidate the pointer from
            // getenv. A variable that is not set is kept as nullopt, which is different from one
            // set to an empty string.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            Set(name, value);
        }
    }
    // nullopt removes the variable, while an empty string sets it to empty. The data folder cases
    // need both states.
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override {
        // These settings outlive the fixture, so a desktop test that left headless mode off would
        // let later tests start real programs.
        Application::SetHeadless(true);
        Application::OverrideReachability({});
        Log::SetEcho(true);
    }
    // Built anew for each test before its body runs and destroyed after TearDown, so each test may
    // change these four variables freely.
    EnvGuard env{{"RIFLEMAN_DATA_DIR", "XDG_DATA_HOME", "HOME", "PATH"}};
    LogCapture log;
};

TEST_F(ApplicationTest, DataDirPrecedence) {
    // Used as the expected home only when the user has no passwd entry. Otherwise the test expects
    // the folder that getpwuid reports.
    std::string passwdHome = "/";
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        passwdHome = entry->pw_dir;
    }
    using Opt = std::optional<std::string>;
    struct Case {
        const char* name;
        std::string option;
        Opt rifleman;
        Opt xdg;
        Opt home;
        std::string want;
    };
    // The order is option, RIFLEMAN_DATA_DIR, XDG_DATA_HOME, HOME, passwd entry. The first two are
    // taken as they stand, XDG_DATA_HOME gets "rifleman" appended, and a home folder gets
    // ".local/share/rifleman". So "/x/" becomes "/x/rifleman" without a doubled slash.
    const std::vector<Case> cases = {
        {"option wins", "/opt/save", "/r", "/x", "/h", "/opt/save"},
        {"RIFLEMAN_DATA_DIR next", "", "/r", "/x", "/h", "/r"},
        {"empty RIFLEMAN_DATA_DIR is skipped", "", "", "/x", "/h", "/x/rifleman"},
        {"XDG_DATA_HOME with slash", "", std::nullopt, "/x/", "/h", "/x/rifleman"},
        {"relative XDG_DATA_HOME is ignored", "", std::nullopt, "rel/x", "/h", "/h/.local/share/rifleman"},
        {"empty XDG_DATA_HOME is ignored", "", std::nullopt, "", "/h", "/h/.local/share/rifleman"},
        {"no HOME uses the passwd entry", "", std::nullopt, std::nullopt, std::nullopt,
         (fs::path(passwdHome) / ".local/share/rifleman").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three variables are set or removed in every pass, so nothing from the previous case
        // or from the caller's shell decides the result.
        EnvGuard::Set("RIFLEMAN_DATA_DIR", c.rifleman);
        EnvGuard::Set("XDG_DATA_HOME", c.xdg);
        EnvGuard::Set("HOME", c.home);
        EXPECT_EQ(Application::ResolveDataDir(c.option), c.want);
    }
}

TEST_F(ApplicationTest, HeadlessOpenURLOnlyLogs) {
    TempDir empty;
    setenv("PATH", empty.Path().c_str(), 1);  // a spawn attempt would fail and log an error
    Application::SetHeadless(true);
    Application::OpenURL("https://example.com/rifleman");
    Application::OpenURL("file:///etc/passwd");

    // Exactly two lines means one info line per call and no error, so nothing was started. The
    // file URL is logged as well, since headless mode applies no scheme check.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "Open URL https://example.com/rifleman");
    EXPECT_EQ(log.Lines()[1].text, "Open URL file:///etc/passwd");
}

TEST_F(ApplicationTest, DesktopRefusesOtherSchemes) {
    Application::SetHeadless(false);
    // Each entry misses the accepted form in its own way: another scheme, a scheme that merely
    // begins with "http", one slash, nothing after the slashes, empty text, or a leading dash that
    // a command could read as an option.
    for (const std::string url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "httpx://a",
                                  "http:/one-slash", "http://", "", "-https://example.com"}) {
        SCOPED_TRACE(url);
        // A new capture for each URL keeps the count at two: the attempt, then the refusal.
        LogCapture capture;
        Application::OpenURL(url);
        ASSERT_EQ(capture.Lines().size(), 2u);
        EXPECT_EQ(capture.Lines()[0].text, "Open URL " + url);
        EXPECT_EQ(capture.Lines()[1].level, LogLevel::Error);
        EXPECT_EQ(capture.Lines()[1].text, "Refused to open URL " + url);
    }
}

TEST_F(ApplicationTest, DesktopPassesTheUrlToXdgOpenAsOneArgument) {
    TempDir fake;
    fs::create_directories(fake.Path() / "calls");
    const fs::path script = fake.Path() / "xdg-open";
    // Records its arguments; written aside then renamed so the test never reads half a file.
    std::ofstream(script) << "#!/bin/sh\n"
                             "d=\"${0%/*}/calls\"\n"
                             "printf '%s\\n' \"$#\" \"$1\" > \"$d/.$$\" && mv \"$d/.$$\" \"$d/$$\"\n";
    // Without the execute bit the script could not be started as xdg-open.
    fs::permissions(script, fs::perms::owner_all);
    // The fake folder comes first so that its xdg-open is found before a real one. The old PATH
    // stays behind it because the script needs mv.
    setenv("PATH", (fake.Path().string() + ":" + std::getenv("PATH")).c_str(), 1);
    Application::SetHeadless(false);

    // A shell would split this at the space and the semicolon and run the touch command. Passed as
    // one argument it stays plain text, and the "pwned" file checked at the end does not appear.
    const std::string tricky = "https://example.com/a b;touch \"" + (fake.Path() / "pwned").string() + "\" $(id) &x='1'";
    const std::string market = "market://details?id=com.korvane.rifleman";
    const std::string upper = "HTTPS://EXAMPLE.COM/";
    for (const std::string& url : {tricky, market, upper}) {
        Application::OpenURL(url);
    }
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.Lines().back().text;

    // xdg-open runs detached, so wait for its records to show up.
    std::set<std::string> seen;
    // Waits at most 1000 rounds of 10 ms, about ten seconds, and stops as soon as three different
    // records are there.
    for (int i = 0; i < 1000 && seen.size() < 3; ++i) {
        seen.clear();
        for (const auto& entry : fs::directory_iterator(fake.Path() / "calls")) {
            // Names beginning with a dot are records still being written; the script renames them
            // when they are complete.
            if (entry.path().filename().string()[0] != '.') seen.insert(ReadFile(entry.path()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A record is the argument count and then the first argument, one per line, so the leading "1"
    // proves that the URL arrived in one piece. A set is used because the three processes may
    // finish in any order.
    EXPECT_EQ(seen, (std::set<std::string>{"1\n" + tricky + "\n", "1\n" + market + "\n", "1\n" + upper + "\n"}));
    EXPECT_FALSE(fs::exists(fake.Path() / "pwned"));
}

TEST_F(ApplicationTest, DesktopReportsAMissingXdgOpen) {
    TempDir empty;
    setenv("PATH", empty.Path().c_str(), 1);
    Application::SetHeadless(false);
    Application::OpenURL("https://example.com");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Open URL https://example.com"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "xdg-open"));
}

TEST_F(ApplicationTest, ReachabilityOverrideAndRealCheck) {
    std::ifstream routes("/proc/net/route");
    // If the file cannot be read the table is empty, which counts as not reachable, so the test
    // also works without /proc.
    const std::string table{std::istreambuf_iterator<char>(routes), std::istreambuf_iterator<char>()};
    const NetworkReachability real = Application::ReachabilityFromRouteTable(table);

    Application::OverrideReachability([] { return NetworkReachability::NotReachable; });
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    Application::OverrideReachability([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // An empty function removes the override, and the answer comes from the system's route table
    // again.
    Application::OverrideReachability({});
    EXPECT_EQ(Application::InternetReachability(), real);
}

TEST_F(ApplicationTest, RouteTableDecidesReachability) {
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        std::string table;
        NetworkReachability want;
    };
    const std::vector<Case> cases = {
        {"default route on eth0",
         header + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                  "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"default route after other routes",
         header + "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"
                  "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"only a LAN route",
         header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         NetworkReachability::NotReachable},
        {"default route on loopback only",
         header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
         NetworkReachability::NotReachable},
        {"header only", header, NetworkReachability::NotReachable},
        {"nothing (no /proc)", "", NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Application::ReachabilityFromRouteTable(c.table), c.want) << c.name;
    }
}

TEST_F(ApplicationTest, QuitIsAFlagUntilReset) {
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    // The second call shows that requests are not counted: one reset is enough to clear both.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::QuitRequested());
}

TEST(ApplicationSettingsTest, DefaultsAndQualityClamp) {
    EXPECT_EQ(Application::Identifier(), "com.korvane.rifleman");
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kSleepSystemSetting);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);

    // Levels outside 0 to 2 go to the nearer end, so 3 becomes 2 and INT_MIN becomes 0.
    const std::vector<std::pair<int, int>> clamp = {{INT_MIN, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {INT_MAX, 2}};
    for (const auto& [asked, want] : clamp) {
        QualitySettings::SetQualityLevel(asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), want) << asked;
    }
    // Puts the starting level back, because the setting belongs to the process and this test has
    // no fixture to restore it.
    QualitySettings::SetQualityLevel(2);
    EXPECT_STREQ(QualitySettings::LevelName(0), "Low");
    EXPECT_STREQ(QualitySettings::LevelName(1), "Medium");
    EXPECT_STREQ(QualitySettings::LevelName(2), "High");
    // The name lookup does not clamp as the setter does; an index past the end has its own answer.
    EXPECT_STREQ(QualitySettings::LevelName(3), "Unknown");
}

}  // namespace
}  // namespace rifle
