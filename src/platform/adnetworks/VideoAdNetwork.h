#pragma once
// The video-ad network (sandbox): placements by name, shows with a result
// callback. Once initialised with a game id it loads its placements on its
// own, and again after each show; a show of a placement that is not ready
// answers Failed. The result always arrives on a later frame.
//
// Placements: "rewardedVideo" (a rewarded video: it offers Skip) and the
// default placement kDefaultPlacement, shown between screens with no
// result awaited.

#include <functional>
#include <string>
#include <string_view>

#include "platform/adnetworks/ShowResult.h"

namespace rifle {

class VideoAdNetwork {
public:
    static constexpr std::string_view kNetwork = "VideoAdNetwork";
    static constexpr std::string_view kDefaultPlacement = "default";
    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";

    struct ShowOptions {
        std::function<void(ShowResult)> resultCallback;
    };

    static void Initialize(const std::string& gameId, bool testMode);
    static bool IsInitialized();
    static const std::string& GameId();

    static bool IsReady(std::string_view placement);
    static void Show(std::string_view placement, ShowOptions options = {});
};

}  // namespace rifle
