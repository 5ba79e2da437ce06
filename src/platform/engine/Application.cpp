/*
 * Keeps the app-wide settings in one process-wide state object and answers questions about the
 * system around it: data folder, network route, URL opening. Static methods read and write that
 * object, so a setter takes effect for the next reader. The data folder and the headless flag are
 * worked out on first use and then kept, so an override has to come before the first read to
 * govern it. Opening a URL goes through the headless test, then the scheme test, then the
 * launcher, and failures end in one counter.
 */
#include "platform/engine/Application.h"

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

extern char** environ;

namespace rifle {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultIdentifier = "com.korvane.rifleman";
constexpr const char* kDataFolderName = "rifleman";
// Kept in lower case, since only the URL's letters are lowered when the two are compared.
constexpr std::string_view kOpenableSchemes[] = {"http://", "https://", "market://"};
constexpr const char* kQualityNames[QualitySettings::kLevelCount] = {"Low", "Medium", "High"};

// An empty optional means not decided yet, which differs from an empty path or false. Only the
// quit flag is atomic; the other fields have no lock.
struct AppState {
    std::string identifier = kDefaultIdentifier;
    std::optional<std::string> dataPath;
    std::optional<bool> headless;
    std::atomic<bool> quit = false;  // may be set from a signal handler
    std::function<NetworkReachability()> reachability;
    int screenWidth = 1280;
    int screenHeight = 720;
    int sleepTimeout = Screen::kSleepSystemSetting;
    int qualityLevel = QualitySettings::kLevelCount - 1;
    int openUrlFailures = 0;
};

AppState& State() {
    // Built on first call, so code running during static start-up can already use it.
    static AppState state;
    return state;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty variables look the same to callers, because constructing a string from null
    // is not allowed.
    return value ? value : "";
}

std::string HomeDir() {
    std::string home = Env("HOME");
    if (!home.empty()) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with a null result means the user has no entry, so both are tested. The
    // entry's strings live in the buffer, hence the copy into home.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        home = found->pw_dir;
    }
    return home;
}

bool HasOpenableScheme(const std::string& url) {
    return std::any_of(std::begin(kOpenableSchemes), std::end(kOpenableSchemes), [&](std::string_view scheme) {
        return url.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
               });
    });
}

// xdg-open may run for as long as the browser does, so it must not become
// our child: a short-lived middle process spawns it and exits at once, and
// we reap only that one. Its exit code carries posix_spawnp's error.
// Logs why the URL could not be opened and counts it.
void OpenFailed(const std::string& why);

void SpawnXdgOpen(const std::string& url) {
    const pid_t middle = fork();
    if (middle < 0) {
        // Saved at once, since building the message and logging may change errno.
        const int err = errno;
        OpenFailed("Could not open URL " + url + ": fork failed: " + std::strerror(err));
        return;
    }
    if (middle == 0) {
        char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none;
        sigemptyset(&none);
        // The signal mask is inherited across a spawn; emptying it keeps signals blocked here from
        // staying blocked in the browser.
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        pid_t child = 0;
        const int rc = posix_spawnp(&child, "xdg-open", nullptr, &attr, argv, environ);
        // _exit skips the exit handlers and stdio flushing that belong to the parent. An exit
        // status holds 8 bits, so a missing xdg-open passes ENOENT, 2, through intact, while an
        // error that does not fit becomes 255.
        _exit(rc == 0 ? 0 : (rc > 0 && rc < 256 ? rc : 255));
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
        // A signal can interrupt the wait; retrying makes sure the middle process is reaped and
        // not left a zombie.
        if (errno != EINTR) {
            const int err = errno;
            OpenFailed("Could not open URL " + url + ": waitpid failed: " + std::strerror(err));
            return;
        }
    }
    if (!WIFEXITED(status)) {
        OpenFailed("Could not open URL " + url + ": launcher process died");
    } else if (WEXITSTATUS(status) != 0) {
        OpenFailed("Could not open URL " + url + ": cannot run xdg-open: " + std::strerror(WEXITSTATUS(status)));
    }
}

void OpenFailed(const std::string& why) {
    Log::Error(why);
    ++State().openUrlFailures;
}

}  // namespace

const std::string& Application::Identifier() { return State().identifier; }

void Application::SetIdentifier(std::string id) { State().identifier = std::move(id); }

const std::string& Application::PersistentDataPath() {
    AppState& state = State();
    if (!state.dataPath) {
        // The result is cached, so later changes to the environment have no effect.
        state.dataPath = ResolveDataDir("");
    }
    return *state.dataPath;
}

void Application::SetPersistentDataPath(std::string path) { State().dataPath = std::move(path); }

std::string Application::ResolveDataDir(const std::string& option) {
    if (!option.empty()) {
        return option;
    }
    if (std::string dir = Env("RIFLEMAN_DATA_DIR"); !dir.empty()) {
        return dir;
    }
    // The XDG rules say a relative XDG_DATA_HOME is invalid and to be ignored.
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        return (fs::path(xdg) / kDataFolderName).string();
    }
    if (std::string home = HomeDir(); !home.empty()) {
        return (fs::path(home) / ".local" / "share" / kDataFolderName).string();
    }
    // No home at all (a bare service account): somewhere writable beats nothing.
    std::error_code ec;
    // The error_code form reports a missing temp folder through ec instead of throwing.
    fs::path temp = fs::temp_directory_path(ec);
    return ((ec || temp.empty() ? fs::path("/tmp") : temp) / kDataFolderName).string();
}

bool Application::IsHeadless() {
    AppState& state = State();
    if (!state.headless) {
        // Only the exact value "1" counts, and it is not consulted once SetHeadless has been
        // called.
        state.headless = Env("RIFLEMAN_HEADLESS") == "1";
    }
    return *state.headless;
}

void Application::SetHeadless(bool headless) { State().headless = headless; }

void Application::OpenURL(const std::string& url) {
    Log::Info("Open URL " + url);
    // Comes before the scheme test, so a headless run does not count a refused scheme as a
    // failure.
    if (IsHeadless()) {
        return;
    }
    if (!HasOpenableScheme(url)) {
        OpenFailed("Refused to open URL " + url);
        return;
    }
    SpawnXdgOpen(url);
}

int Application::OpenUrlFailures() { return State().openUrlFailures; }

void Application::Quit() { State().quit = true; }

bool Application::QuitRequested() { return State().quit; }

void Application::ResetQuit() { State().quit = false; }

NetworkReachability Application::InternetReachability() {
    AppState& state = State();
    if (state.reachability) {
        return state.reachability();
    }
    std::ifstream in("/proc/net/route");
    std::ostringstream table;
    // If the file cannot be read the table stays empty, which reads as NotReachable.
    table << in.rdbuf();
    return ReachabilityFromRouteTable(table.str());
}

void Application::OverrideReachability(std::function<NetworkReachability()> check) {
    State().reachability = std::move(check);
}

NetworkReachability Application::ReachabilityFromRouteTable(std::string_view routeTable) {
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface;
        std::string destination;
        // The destination column is hexadecimal, and all zeros marks the default route. "eth0
        // 00000000" matches; "eth0 0000A8C0" and the heading line do not.
        if (fields >> iface >> destination && destination == "00000000" && iface != "lo") {
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    return NetworkReachability::NotReachable;
}

int Screen::width() { return State().screenWidth; }

int Screen::height() { return State().screenHeight; }

void Screen::SetSize(int w, int h) {
    State().screenWidth = w;
    State().screenHeight = h;
}

int Screen::sleepTimeout() { return State().sleepTimeout; }

void Screen::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }

int QualitySettings::GetQualityLevel() { return State().qualityLevel; }

// Keeps the stored level a valid index into the names: 7 becomes 2, -1 becomes 0.
void QualitySettings::SetQualityLevel(int level) { State().qualityLevel = std::clamp(level, 0, kLevelCount - 1); }

const char* QualitySettings::LevelName(int level) {
    // Takes any int, so the range is tested before indexing.
    return level >= 0 && level < kLevelCount ? kQualityNames[level] : "Unknown";
}

}  // namespace rifle
