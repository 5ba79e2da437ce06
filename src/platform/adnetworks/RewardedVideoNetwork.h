#pragma once
// What the game asks of a network that plays rewarded videos: is a video
// ready for this placement, and show it. VideoAdNetwork reports the outcome
// through the callback given with the show; AppLovin reports it later as an
// event text to its listener, so its callback is never called.
//
// The networks behind this interface are stand-ins until the sandbox
// networks land: they have no video ready, so a screen that offers one
// stays as it is.

#include <functional>
#include <string_view>

namespace rifle {

enum class ShowResult { Failed, Skipped, Finished };

class RewardedVideoNetwork {
public:
    virtual ~RewardedVideoNetwork() = default;
    virtual bool IsReady(std::string_view placement) const = 0;
    virtual void Show(std::string_view placement, std::function<void(ShowResult)> onResult) = 0;
};

// The stand-in every network starts with: nothing is ever ready, and a show
// asked for anyway fails at once (logged as "no video ready").
class NoVideoNetwork : public RewardedVideoNetwork {
public:
    explicit NoVideoNetwork(const char* networkName) : networkName_(networkName) {}
    bool IsReady(std::string_view placement) const override;
    void Show(std::string_view placement, std::function<void(ShowResult)> onResult) override;

private:
    const char* networkName_;
};

}  // namespace rifle
