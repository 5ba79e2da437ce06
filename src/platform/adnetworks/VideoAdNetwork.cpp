/*
 * Sends ready checks and shows to a replaceable backend, kept in a function-local static together
 * with the game id and the initialized flag. Neither call consults that flag, so the backend alone
 * decides whether a video can play.
 */
#include "platform/adnetworks/VideoAdNetwork.h"

#include "platform/engine/Log.h"

namespace rifle {

namespace {

struct State {
    std::unique_ptr<RewardedVideoNetwork> backend = std::make_unique<NoVideoNetwork>("VideoAdNetwork");
    std::string gameId;
    bool initialized = false;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void VideoAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    S().gameId = gameId;
    S().initialized = true;
    Log::Info(std::string("VideoAdNetwork initialised") + (testMode ? " in test mode" : ""));
}

bool VideoAdNetwork::IsInitialized() { return S().initialized; }
const std::string& VideoAdNetwork::GameId() { return S().gameId; }

bool VideoAdNetwork::IsReady(std::string_view placement) { return S().backend->IsReady(placement); }

void VideoAdNetwork::Show(std::string_view placement, ShowOptions options) {
    // Ownership of the callback passes to the backend, which decides when to call it.
    S().backend->Show(placement, std::move(options.resultCallback));
}

void VideoAdNetwork::SetBackend(std::unique_ptr<RewardedVideoNetwork> backend) {
    // Keeps the pointer non-null, as the unchecked dereferences in this class rely on.
    S().backend = backend ? std::move(backend) : std::make_unique<NoVideoNetwork>("VideoAdNetwork");
}

RewardedVideoNetwork& VideoAdNetwork::Backend() { return *S().backend; }

}  // namespace rifle
