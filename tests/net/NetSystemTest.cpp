// Downloads through the engine: polled at the start of each frame, awaited
// by routines, and dropped when the routine that held them is stopped.

#include <chrono>
#include <thread>

#include "EngineFixture.h"
#include "LocalHttpServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/TypeInfo.h"
#include "platform/net/NetSystem.h"

using namespace rifle;

namespace {

// A small component fetches an address in a routine and keeps the outcome as text, which lets the
// tests watch a download from the outside. The fixture runs engine frames in real time, since the
// frames do the polling while the local server needs real time to answer. One test follows a
// download to its end, the other stops the routine halfway.
class NetFetcher : public Component {
public:
    std::string url;
    std::string got;
    bool finished = false;
    Routine Fetch() {
        // The handle is a local of the routine, so it lives exactly as long as the routine's
        // frame; destroying a waiting routine releases the download.
        auto d = StartHttpGet(url);
        co_await WaitForDownload(d);
        got = d->error() ? "error: " + *d->error() : d->text();
        finished = true;
    }
    static void Describe(TypeInfo<NetFetcher>&) {}
};
RIFLEMAN_COMPONENT(NetFetcher);

class NetSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        // Set before the engine starts and cleared after it has shut down, so the engine never
        // runs without the override.
        Application::OverrideReachability([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
        EngineFixture::SetUp();
        http_.server().Get("/text", [](const httplib::Request&, httplib::Response& r) { r.set_content("hi", "text/plain"); });
        http_.Start();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Application::OverrideReachability({});
    }
    // Real-time frames until `done` or 5 s.
    template <class F> void FramesUntil(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    NetFetcher* MakeFetcher(const std::string& url) {
        GameObject* go = engine().CreateObject("Fetcher");
        auto* f = go->AddComponent<NetFetcher>();
        f->url = url;
        return f;
    }
    LocalHttpServer http_;
};

}  // namespace

TEST_F(NetSystemTest, ARoutineWaitsForItsDownloadOverFrames) {
    NetFetcher* f = MakeFetcher(http_.Url("/text"));
    NetFetcher* refused = MakeFetcher("file:///etc/hostname");
    // Starting a routine runs it at once up to its first real wait. The refused address is already
    // done by then and runs through to the end, while this one stays suspended until frames poll
    // it.
    f->StartCoroutine(f->Fetch());
    refused->StartCoroutine(refused->Fetch());
    EXPECT_FALSE(f->finished);
    EXPECT_TRUE(refused->finished);  // a refused request is over before the first wait
    EXPECT_EQ(refused->got, "error: unsupported scheme");
    FramesUntil([&] { return f->finished; });
    EXPECT_EQ(f->got, "hi");
    EXPECT_EQ(GetSystem<NetSystem>()->client().InFlight(), 0u);
}

TEST_F(NetSystemTest, DeactivatingTheWaiterStopsItsDownload) {
    SilentServer silent;
    NetFetcher* f = MakeFetcher(silent.Url("/never"));
    f->StartCoroutine(f->Fetch());
    Frames(1);
    EXPECT_EQ(GetSystem<NetSystem>()->client().InFlight(), 1u);
    f->gameObject()->SetActive(false);
    // Deactivation ends the routine and with it the last handle; the transfer itself goes when a
    // following frame polls the client.
    Frames(2);
    EXPECT_EQ(GetSystem<NetSystem>()->client().InFlight(), 0u);
    EXPECT_FALSE(f->finished);
}
