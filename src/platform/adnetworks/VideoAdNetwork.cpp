/*
 * Keeps two placements supplied with videos without being asked. Initialize starts a load for
 * each, a failed load starts another while the placement can still fill, and the end of a show
 * starts the next load before the caller hears the result. The game id, the initialised flag and
 * the generation counter are shared by all of it, and with an empty game id no placement counts as
 * ready.
 */
#include "platform/adnetworks/VideoAdNetwork.h"

#include "platform/adnetworks/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rifle {

namespace {

struct State {
    std::string gameId;
    bool initialized = false;
    int generation = 0;  // a new initialisation drops the loads of the old one
};

State& S() {
    static State s;
    return s;
}

class VideoAdNetworkReset : public EngineSystem {
public:
    // Creating the system wipes the shared state, which leaves the network uninitialised until the
    // next Initialize.
    VideoAdNetworkReset() { S() = State{}; }
};

void LoadOnItsOwn(std::string placement) {
    // Remembered so the callback can tell whether Initialize has run since. A load begun in
    // generation 1 that fails in generation 2 does not retry, because the newer Initialize started
    // its own loads.
    const int generation = S().generation;
    AdSandbox::Load(std::string(VideoAdNetwork::kNetwork), placement, !S().gameId.empty(),
                    [placement, generation](bool ok) {
                        // A place that can fill tries again after a failure.
                        if (!ok && generation == S().generation && !S().gameId.empty() &&
                            AdSandbox::MayFill(VideoAdNetwork::kNetwork, placement))
                            LoadOnItsOwn(placement);
                    });
}

}  // namespace

RIFLEMAN_SYSTEM(VideoAdNetworkReset);

void VideoAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    AdSandbox::Note(kNetwork, "Initialize", {}, gameId + (testMode ? " testMode" : ""));
    S().gameId = gameId;
    S().initialized = true;
    // Raised before the loads below, so they carry the new number.
    ++S().generation;
    Log::Info(std::string("VideoAdNetwork initialised") + (testMode ? " in test mode" : ""));
    LoadOnItsOwn(std::string(kRewardedPlacement));
    LoadOnItsOwn(std::string(kDefaultPlacement));
}

bool VideoAdNetwork::IsInitialized() { return S().initialized; }
const std::string& VideoAdNetwork::GameId() { return S().gameId; }

bool VideoAdNetwork::IsReady(std::string_view placement) {
    AdSandbox::Note(kNetwork, "IsReady", placement);
    return S().initialized && !S().gameId.empty() && AdSandbox::IsLoaded(kNetwork, placement);
}

void VideoAdNetwork::Show(std::string_view placement, ShowOptions options) {
    AdSandbox::Note(kNetwork, "Show", placement);
    std::function<void(ShowResult)> callback = std::move(options.resultCallback);
    // The same test as IsReady, spelled out because calling that would also note an IsReady call
    // with the sandbox.
    const bool ready = S().initialized && !S().gameId.empty() && AdSandbox::IsLoaded(kNetwork, placement);
    const std::string place(placement);
    // The lambda copies the callback, so it is still there for the failure branch when the sandbox
    // refuses the show.
    if (!ready || !AdSandbox::Show(std::string(kNetwork), place, place == kRewardedPlacement,
                                   [callback, place](ShowResult r) {
                                       LoadOnItsOwn(place);
                                       if (callback) callback(r);
                                   })) {
        Log::Info("VideoAdNetwork: no video ready for \"" + place + "\"");
        // Queued instead of called here, so Show has returned before the caller's callback runs.
        if (callback) AdSandbox::Later(0, [callback] { callback(ShowResult::Failed); });
        return;
    }
    AdSandbox::TakeLoaded(kNetwork, placement);
}

}  // namespace rifle
