#pragma once
// App services: identity, data folder, screen, quality, reachability, URLs,
// quitting. The Engine fills these in at start-up; the window client and the
// headless driver differ only in what they set here.

#include <functional>
#include <string>
#include <string_view>

namespace rifle {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class Application {
public:
    // Package identifier; a setting, "com.korvane.rifleman" by default.
    static const std::string& Identifier();
    static void SetIdentifier(std::string id);

    // The persistent data folder (saved data, log file, downloads).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // Resolves the data folder: explicit option, then $RIFLEMAN_DATA_DIR,
    // then $XDG_DATA_HOME/rifleman, then ~/.local/share/rifleman.
    static std::string ResolveDataDir(const std::string& option);

    // Headless runs never open a browser or touch the desktop: URLs are only
    // logged. Set by the driver and the tests (RIFLEMAN_HEADLESS=1 also sets it).
    static bool IsHeadless();
    static void SetHeadless(bool headless);

    // Opens a URL: "Open URL <url>" is logged; on the desktop xdg-open runs
    // with the URL as its single argument, never through a shell. Only
    // http, https and market URLs are opened.
    static void OpenURL(const std::string& url);
    // How many URLs could not be opened (each also logged as an error):
    // refused, or no xdg-open to run. Screens show a notice when it grows.
    static int OpenUrlFailures();

    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();

    static NetworkReachability InternetReachability();
    // Tests and the driver pin reachability; an empty function restores the
    // real check (a default route in /proc/net/route).
    static void OverrideReachability(std::function<NetworkReachability()> check);
    // The real check on a /proc/net/route text: a default route on an
    // interface other than loopback means the LAN (and likely more) is there.
    static NetworkReachability ReachabilityFromRouteTable(std::string_view routeTable);
};

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);
    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystemSetting = -2;  // the default, as on phones
    // Seconds before the screen dims; -1 never (like a phone's "never sleep").
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
};

class QualitySettings {
public:
    static constexpr int kLevelCount = 3;  // 0 low, 1 medium, 2 high
    static int GetQualityLevel();
    // Clamped to 0..2.
    static void SetQualityLevel(int level);
    static const char* LevelName(int level);
};

}  // namespace rifle
