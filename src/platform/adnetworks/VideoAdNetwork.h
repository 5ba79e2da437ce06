#pragma once
// The video-ad network: placements by name, a rewarded show with a result
// callback. The network behind it can be swapped (the sandbox network, a
// test double); by default it has no video ready.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/adnetworks/RewardedVideoNetwork.h"

namespace rifle {

class VideoAdNetwork {
public:
    struct ShowOptions {
        std::function<void(ShowResult)> resultCallback;
    };

    static void Initialize(const std::string& gameId, bool testMode);
    static bool IsInitialized();
    static const std::string& GameId();

    static bool IsReady(std::string_view placement);
    static void Show(std::string_view placement, ShowOptions options);

    // Replaces the network (nullptr restores the stand-in).
    static void SetBackend(std::unique_ptr<RewardedVideoNetwork> backend);
    static RewardedVideoNetwork& Backend();
};

}  // namespace rifle
