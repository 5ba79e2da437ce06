/*
 * Supplies the fallback network's answers: never ready, and a show that reports Failed.
 */
#include "platform/adnetworks/RewardedVideoNetwork.h"

#include <string>

#include "platform/engine/Log.h"

namespace rifle {

bool NoVideoNetwork::IsReady(std::string_view) const { return false; }

void NoVideoNetwork::Show(std::string_view placement, std::function<void(ShowResult)> onResult) {
    Log::Info(std::string(networkName_) + ": no video ready for \"" + std::string(placement) + "\"");
    // Runs before Show returns; an empty callback is allowed.
    if (onResult) onResult(ShowResult::Failed);
}

}  // namespace rifle
