#pragma once
// What every sandbox ad network shares: the fill state per network and
// placement (a Chartboost location is a placement), a record of every
// request and show, the ad on screen, and the results and events that
// arrive on a later frame.
//
// Nothing answers inside the call that caused it: a load completes, an ad
// is displayed, a video's result comes back, from a later frame's pump
// (the engine pumps at the start of each frame; the window client pumps
// itself while an ad covers the screen and engine frames stand still).
//
// Headless, fill is off everywhere until the driver switches it on, and an
// ad on screen stays there until the driver finishes it. On the desktop a
// settings file gives the fill rates and the ad lengths; the window client
// draws the ad and finishes it when its time is up or a button is pressed.
// The sandbox never touches the time scale or the volume.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adnetworks/ShowResult.h"

namespace rifle {

struct AdRecord {
    std::string network;
    std::string call;
    std::string placement;  // "" when the call has none
    std::string detail;     // the unit id, the test device, the text sent
};

class AdSandbox {
public:
    struct Settings {
        double loadDelay = 1.0;            // seconds from a load request to its outcome
        double interstitialSeconds = 5.0;  // an interstitial closes on its own after this
        double closeButtonAfter = 2.0;     // its close button (a video's skip button) shows after this
        double videoSeconds = 15.0;        // a rewarded video completes after this
        std::string rewardAmount = "10";   // the amount and currency AppLovin's approval carries
        std::string rewardCurrency = "Coins";
        // Fill rate (0..1) by "Network/placement", or by "Network" for all
        // of its placements.
        std::map<std::string, double> fillRates;
        unsigned seed = 0;  // 0: a fresh seed each run
    };

    // Back to a fresh process: nothing loaded, nothing recorded, nothing on
    // screen, default settings (each engine starts so).
    static void Reset();
    static const Settings& GetSettings();
    static void SetSettings(Settings s);
    // Reads a settings file (JSON, see docs/automation.md). False with the
    // reason; the settings stay as they were.
    static bool LoadSettingsFile(const std::string& path, std::string& error);

    // Fill. SetFill decides whether loads at this place succeed from now on,
    // and fills it (true) or empties it (false) at once.
    static void SetFill(std::string_view network, std::string_view placement, bool fill);
    static bool IsLoaded(std::string_view network, std::string_view placement);
    // Takes the waiting ad (a show): false when there was none.
    static bool TakeLoaded(std::string_view network, std::string_view placement);
    // Whether a load here could ever succeed (a fill set on, or a rate above 0).
    static bool MayFill(std::string_view network, std::string_view placement);
    // Starts a load: after the load delay the place holds an ad when
    // `possible` and the fill allow it, and `done(ok)` is called.
    static void Load(std::string network, std::string placement, bool possible, std::function<void(bool)> done);

    // The record of requests and shows since the last TakeRecord.
    static void Note(std::string_view network, std::string_view call, std::string_view placement = {},
                     std::string_view detail = {});
    static std::vector<AdRecord> TakeRecord();

    // Runs `fn` from the first pump at least `delay` seconds after now (a
    // later pump than the current one in any case).
    static void Later(double delay, std::function<void()> fn);
    // Advances the sandbox clock by `dt` unscaled seconds and runs what is
    // due and was asked for before this pump began.
    static void Pump(double dt);

    // The ad on screen.
    struct Showing {
        std::string network;
        std::string placement;
        bool rewarded = false;  // offers Skip; completes after videoSeconds
        double elapsed = 0;     // real seconds on screen
        std::function<void(ShowResult)> done;
    };
    // Puts an ad on screen; false (nothing shown) while another is there.
    static bool Show(std::string network, std::string placement, bool rewarded, std::function<void(ShowResult)> done);
    static const Showing* OnScreen();
    // Takes the ad off the screen; its `done(result)` runs on the next pump.
    // False when no ad is on screen.
    static bool Finish(ShowResult result);
    // Real time on screen (the window client): an interstitial closes
    // after interstitialSeconds, a rewarded video finishes after videoSeconds.
    static void AdvanceScreen(double realDt);
    // The overlay's button: closes an interstitial once the close button
    // shows (Finished), skips a rewarded video (Skipped). False when the
    // button is not showing yet.
    static bool PressButton();
    static bool ButtonShowing();
};

}  // namespace rifle
