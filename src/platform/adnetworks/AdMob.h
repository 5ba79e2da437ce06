#pragma once
// The AdMob wrapper's settings and its banner. Until a real or sandbox
// network backs it there is never a banner: a request is recorded, and
// showing or hiding does nothing.

#include <string>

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
    static void Configure(AdMobSettings settings);
    static const AdMobSettings& Settings();

    // Whether the ad layer already holds a banner it can show.
    static bool HasBanner();
    static void RequestBanner();
    static int BannerRequests();
    static void ShowBanner();
    static void HideBanner();
};

}  // namespace rifle
