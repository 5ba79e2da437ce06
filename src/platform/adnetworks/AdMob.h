#pragma once
// The AdMob wrapper (sandbox): its settings, one interstitial and one
// banner. Every ad request carries the one registered test device.
//
// The interstitial: the readiness test starts a new load when none is
// waiting; a show starts loading the next one at once, and so does the
// interstitial's closing. The banner: a request loads one, which shows
// itself once loaded; show, hide and destroy act on the one there is.

#include <string>
#include <string_view>

#include "platform/ui/NamedEnum.h"

namespace rifle {

enum class BannerPosition { Bottom, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };
RIFLEMAN_ENUM_NAMES(BannerPosition, "Bottom", "Top", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center");

enum class BannerSize { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard };
RIFLEMAN_ENUM_NAMES(BannerSize, "Banner", "SmartBanner", "MediumRectangle", "IABBanner", "Leaderboard");

struct AdMobSettings {
    std::string appId;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    BannerSize bannerSize = BannerSize::Banner;
    std::string bannerUnitId;
    std::string interstitialUnitId;
};

class AdMob {
public:
    static constexpr std::string_view kNetwork = "AdMob";
    static constexpr std::string_view kInterstitial = "interstitial";
    static constexpr std::string_view kBanner = "banner";

    static void Configure(AdMobSettings settings);
    static const AdMobSettings& Settings();
    // The device every request names as a test device (an account setting).
    static void SetTestDevice(std::string id);
    static const std::string& TestDevice();

    // Starts the SDK with the application id.
    static void Initialize(const std::string& appId);
    static bool IsInitialized();

    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static void RequestInterstitial();

    // Whether a banner has loaded (and has not been destroyed).
    static bool HasBanner();
    static bool BannerVisible();
    static void RequestBanner();
    static void ShowBanner();
    static void HideBanner();
    static void DestroyBanner();
    static int BannerRequests();
};

}  // namespace rifle
