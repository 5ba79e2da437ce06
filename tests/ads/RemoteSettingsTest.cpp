// The remote settings service: a fetch from a local server, its cache read
// back by the next run, the caller's default for absent or mistyped keys,
// and failed fetches that leave the values alone.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>

#include "LocalHttpServer.h"
#include "TempDir.h"
#include "platform/adnetworks/RemoteSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace rifle;

namespace {

class RemoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        server_.server().Get("/settings", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(body_, "application/json");
        });
        server_.server().Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        server_.Start();
        Application::OverrideReachability([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
    }
    void TearDown() override {
        engine_.reset();
        Application::OverrideReachability({});
    }
    void StartEngine() {
        engine_.reset();
        EngineOptions o;
        o.dataDir = data_.Path().string();
        engine_ = std::make_unique<Engine>(o);
    }
    // Frames until the fetch under way has been taken in.
    void AwaitFetch() {
        for (int i = 0; i < 500 && RemoteSettings::Fetching(); ++i) {
            engine_->Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(RemoteSettings::Fetching());
    }

    LocalHttpServer server_;
    std::string body_ = R"({"AdPriority0": 3, "CB_promotion": true, "AdsOn": "yes", "nested": {"a": 1}})";
    TempDir data_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(RemoteSettingsTest, FetchedValuesAreCachedForTheNextRun) {
    StartEngine();
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 0);
    RemoteSettings::SetUrl(server_.Url("/settings"));
    ASSERT_TRUE(RemoteSettings::Fetch());
    EXPECT_FALSE(RemoteSettings::Fetch());  // one at a time
    AwaitFetch();
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 3);
    EXPECT_TRUE(RemoteSettings::GetBool("CB_promotion", false));
    // A value of another type, or one we do not store, reads the default.
    EXPECT_FALSE(RemoteSettings::GetBool("AdsOn", false));
    EXPECT_EQ(RemoteSettings::GetInt("CB_promotion", 7), 7);
    EXPECT_FALSE(RemoteSettings::HasKey("nested"));
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority1", 1), 1);

    // The next run, offline, answers from the cache.
    Application::OverrideReachability([] { return NetworkReachability::NotReachable; });
    StartEngine();
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 3);
    EXPECT_TRUE(RemoteSettings::GetBool("CB_promotion", false));
    // A fetch refused for want of network keeps what the cache held.
    RemoteSettings::SetUrl(server_.Url("/settings"));
    ASSERT_TRUE(RemoteSettings::Fetch());
    AwaitFetch();
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 3);
}

// A server error or a body that is not an object is logged and changes
// nothing, and neither does an unreadable cache stop a run.
TEST_F(RemoteSettingsTest, BadAnswersAndABadCacheChangeNothing) {
    StartEngine();
    RemoteSettings::SetValue("AdPriority0", 2);
    struct Case {
        const char* path;
        const char* body;
        const char* logged;
    };
    const Case cases[] = {{"/missing", "", "HTTP 404"}, {"/settings", "[3]", "sent no JSON object"},
                          {"/settings", "{\"AdPriority0\": ", "sent no JSON object"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        body_ = c.body;
        LogCapture log;
        RemoteSettings::SetUrl(server_.Url(c.path));
        ASSERT_TRUE(RemoteSettings::Fetch());
        AwaitFetch();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 2);
    }
    std::ofstream(data_.Path() / "remote-settings.json") << "{not json";
    LogCapture log;
    StartEngine();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unreadable cache"));
    EXPECT_EQ(RemoteSettings::GetInt("AdPriority0", 0), 0);
}

}  // namespace
