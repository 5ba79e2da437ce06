// The promo window against a catalogue server on 127.0.0.1: the cache,
// version checks, icons, the random choice, the store address, damaged and
// unwritable files, refused addresses and the once-a-run server check.

#include "PromoFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/net/NetSystem.h"

using namespace rifle;

namespace {

class PromoClickCounter : public Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
    static void Describe(TypeInfo<PromoClickCounter>& t) { t.operation("Count", &PromoClickCounter::Count); }
};
RIFLEMAN_COMPONENT(PromoClickCounter);

class PromoWindowTest : public PromoFixture {
protected:
    void Cache(const std::string& text, int icons) {
        WriteData("Korvane_SelfCrossPromo.json", text);
        for (int i = 0; i < icons; ++i) WriteData("SelfCrossPromo_" + std::to_string(i) + ".png", "old icon");
    }
    SelfCrossPromotionHandler* Window() { return Handler<SelfCrossPromotionHandler>(); }
    const std::string store = "https://play.google.com/store/apps/details?id=";
};

}  // namespace

// First run: no cache, so the server is asked first; the text is cached as
// served, every icon stored, one app chosen and both buttons open its page.
TEST_F(PromoWindowTest, FirstRunDownloadsCachesAndFillsTheWindow) {
    Serve(Catalogue(3, 3));
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    EXPECT_EQ(ReadData("Korvane_SelfCrossPromo.json"), Catalogue(3, 3));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadData("SelfCrossPromo_" + std::to_string(i) + ".png"), kPng);
    EXPECT_TRUE(Logged(LogLevel::Info, "SelfCrossPromo: First time file load"));
    EXPECT_TRUE(Logged(LogLevel::Info, "SelfCrossPromo: Descriptor downloaded"));
    EXPECT_TRUE(Logged(LogLevel::Info, "SelfCrossPromo: data path: " + File("Korvane_SelfCrossPromo.json").string()));
    SelfCrossPromotionHandler* w = Window();
    EXPECT_EQ(w->id, "com.maker.app" + std::to_string(w->randomNumberofApps));
    Image* icon = Widget<Image>("/Canvas/Icon");
    EXPECT_TRUE(icon->enabled());
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->width, 2);
    EXPECT_FLOAT_EQ(icon->sprite->pixelsPerUnit, 40.0f);
    EXPECT_EQ(icon->sprite->pivot, Vec2(0.5f, 0.5f));
    Widget<Button>("/Canvas/Play")->Press();
    Widget<Button>("/Canvas/Ok")->Press();
    EXPECT_EQ(Opened(), std::vector<std::string>(2, store + w->id));
    EXPECT_EQ(Handler<PromoClickCounter>("Clicks")->clicks, 2);  // the scene's own actions stay
}

TEST_F(PromoWindowTest, TheSameVersionOnTheServerWritesNothing) {
    Cache(Catalogue(5, 2), 2);
    Serve(Catalogue(5, 7));
    LoadScene(WindowScene(http_.Url("/desc")));
    Frames(1);
    const std::string chosen = Window()->id;  // filled at once from the cache
    EXPECT_FALSE(chosen.empty());
    RunUntilIdle();
    EXPECT_EQ(Requests("/desc"), 1);
    EXPECT_EQ(IconRequests(), 0);
    EXPECT_TRUE(Logged(LogLevel::Info, "SelfCrossPromo: Downloaded version is not new."));
    EXPECT_EQ(ReadData("Korvane_SelfCrossPromo.json"), Catalogue(5, 2));
    EXPECT_EQ(ReadData("SelfCrossPromo_0.png"), "old icon");
    EXPECT_EQ(Window()->id, chosen);
}

// Version 5 with 6 apps cached, version 6 with 4 served: icons 4 and 5 go,
// 0 to 3 are fetched again, the cache holds the new text, and the second
// refresh replaces the first one's click action instead of adding one.
TEST_F(PromoWindowTest, ANewerVersionReplacesTheCacheAndEveryIcon) {
    Cache(Catalogue(5, 6), 6);
    Serve(Catalogue(6, 4));
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    EXPECT_EQ(ReadData("Korvane_SelfCrossPromo.json"), Catalogue(6, 4));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadData("SelfCrossPromo_" + std::to_string(i) + ".png"), kPng) << i;
    EXPECT_FALSE(Exists("SelfCrossPromo_4.png"));
    EXPECT_FALSE(Exists("SelfCrossPromo_5.png"));
    EXPECT_EQ(IconRequests(), 4);
    EXPECT_EQ(Window()->_currentDesc->Version, 6);
    Widget<Button>("/Canvas/Play")->Press();
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Widget<Button>("/Canvas/Play")->onClick.ListenerCount(), 2u);  // the scene's binding and ours
}

TEST_F(PromoWindowTest, NoCacheAndNoNetworkLeavesTheWindowEmptyForTheRun) {
    Application::OverrideReachability([] { return NetworkReachability::NotReachable; });
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    EXPECT_TRUE(Logged(LogLevel::Error, "SelfCrossPromo: WWW error: network not reachable"));
    EXPECT_FALSE(Widget<Image>("/Canvas/Icon")->sprite);
    EXPECT_EQ(Widget<Button>("/Canvas/Play")->onClick.ListenerCount(), 1u);
    EXPECT_TRUE(SelfCrossPromotionHandler::_updatesChecked);
    // A later screen of the same run (still no cache) makes no second check.
    log_.Clear();
    Application::OverrideReachability([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
    Serve(Catalogue(1, 1));
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    EXPECT_EQ(Requests("/desc"), 0);
}

// Only the first handler of a variant in a run asks the server; each
// variant has its own flag.
TEST_F(PromoWindowTest, OnlyTheFirstHandlerOfARunChecksTheServer) {
    Cache(Catalogue(1, 1), 1);
    Serve(Catalogue(1, 1));
    LoadScene(WindowScene(http_.Url("/desc"), R"(, {"name": "Promo2", "components": [{"type": "SelfCrossPromotionHandler",
        "configFileUrl": ")" + http_.Url("/desc") + R"("}]}, {"name": "Native", "components": [{"type": "NativeAdsHandler",
        "configFileUrl": ")" + http_.Url("/desc") + R"("}]})"));
    RunUntilIdle();
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    EXPECT_EQ(Requests("/desc"), 2);  // the window's variant once, the native one once
    EXPECT_TRUE(Exists("Korvane_NativeAds.json"));
}

// The game's own entry: no icon, but both buttons open the own page.
TEST_F(PromoWindowTest, TheOwnAppIsChosenWithoutItsIcon) {
    Serve(CatalogueOf(1, Json::array({{{"AppTitle", "Us"}, {"IconUrl", http_.Url("/icon/0.png")}, {"Id", Application::Identifier()}}})));
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    EXPECT_FALSE(Widget<Image>("/Canvas/Icon")->enabled());
    Widget<Button>("/Canvas/Play")->Press();
    Widget<Button>("/Canvas/Ok")->Press();
    EXPECT_EQ(Opened(), std::vector<std::string>(2, store + Application::Identifier()));
}

// An Id cannot change the address: the query value is escaped, while the
// own-identifier comparison still uses the raw Id.
TEST_F(PromoWindowTest, TheStoreAddressEscapesTheId) {
    const std::string id = "com.x&id=evil #frag?q=1 \xc3\xa9~_-.";
    Serve(CatalogueOf(1, Json::array({{{"AppTitle", "X"}, {"IconUrl", http_.Url("/icon/0.png")}, {"Id", id}}})));
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    Widget<Button>("/Canvas/Play")->Press();
    EXPECT_EQ(Opened(), std::vector<std::string>{store + "com.x%26id%3Devil%20%23frag%3Fq%3D1%20%C3%A9~_-."});
    EXPECT_TRUE(Widget<Image>("/Canvas/Icon")->enabled());
}

// Icons that cannot be had: a file address and a redirect to one are never
// fetched, a 404 is a download error; the window still chooses, shows no
// sprite for a missing icon, both buttons work and the check ran.
TEST_F(PromoWindowTest, IconsThatCannotBeHadAreSkipped) {
    Serve(CatalogueOf(1, Json::array({{{"AppTitle", "A"}, {"IconUrl", "file:///etc/passwd"}, {"Id", "com.a"}},
                                      {{"AppTitle", "B"}, {"IconUrl", http_.Url("/to-file")}, {"Id", "com.b"}},
                                      {{"AppTitle", "C"}, {"IconUrl", http_.Url("/missing")}, {"Id", "com.c"}}})));
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    EXPECT_EQ(CountLogged("SelfCrossPromo: WWW error: unsupported scheme"), 2);
    EXPECT_EQ(CountLogged("SelfCrossPromo: WWW error: HTTP 404"), 1);
    EXPECT_EQ(CountLogged("SelfCrossPromo: Failded to load image"), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Exists("SelfCrossPromo_" + std::to_string(i) + ".png"));
    EXPECT_FALSE(Widget<Image>("/Canvas/Icon")->sprite);
    Widget<Button>("/Canvas/Ok")->Press();
    EXPECT_EQ(Opened(), std::vector<std::string>{store + Window()->id});
}

// A damaged cache is moved aside and repaired by the download.
TEST_F(PromoWindowTest, AnUnparsableCacheIsMovedAsideAndRepaired) {
    Cache("{\"Version\": 5, \"AppsList-Android\": [", 0);
    Serve(Catalogue(2, 1));
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    EXPECT_TRUE(Logged(LogLevel::Error, "SelfCrossPromo: Json parse error"));
    EXPECT_TRUE(Logged(LogLevel::Error, "SelfCrossPromo: desciptor is NULL"));
    EXPECT_EQ(ReadData("Korvane_SelfCrossPromo.json.corrupt"), "{\"Version\": 5, \"AppsList-Android\": [");
    EXPECT_TRUE(Logged(LogLevel::Info, "SelfCrossPromo: First time file load"));
    EXPECT_EQ(ReadData("Korvane_SelfCrossPromo.json"), Catalogue(2, 1));
    EXPECT_EQ(Window()->id, "com.maker.app0");
}

// A write that cannot finish leaves the old file whole.
TEST_F(PromoWindowTest, AFailedWriteKeepsTheOldCache) {
    Cache(Catalogue(1, 1), 1);
    std::filesystem::create_directory(File("Korvane_SelfCrossPromo.json.tmp"));  // the temporary file cannot be made
    Serve(Catalogue(2, 1));
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    EXPECT_EQ(ReadData("Korvane_SelfCrossPromo.json"), Catalogue(1, 1));
    bool logged = false;
    for (const auto& l : log_.Lines())
        logged |= l.level == LogLevel::Error && l.text.rfind("SelfCrossPromo: cannot write ", 0) == 0;
    EXPECT_TRUE(logged);
}

// An empty list: nothing chosen, the window untouched, the check still runs.
TEST_F(PromoWindowTest, AnEmptyListLeavesTheWindowAlone) {
    Cache(CatalogueOf(1, Json::array()), 0);
    Serve(CatalogueOf(1, Json::array()));
    LoadScene(WindowScene(http_.Url("/desc")));
    RunUntilIdle();
    EXPECT_EQ(Requests("/desc"), 1);
    EXPECT_TRUE(Widget<Image>("/Canvas/Icon")->enabled());
    EXPECT_FALSE(Widget<Image>("/Canvas/Icon")->sprite);
    EXPECT_EQ(Widget<Button>("/Canvas/Play")->onClick.ListenerCount(), 1u);
}

// Descriptor downloads that fail (refused, endless, never answered): each
// logged as a download error, nothing cached.
TEST_F(PromoWindowTest, DescriptorDownloadsThatFailAreLogged) {
    SilentServer silent;
    http_.server().Get("/endless", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, ' ');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    HttpLimits limits = GetSystem<NetSystem>()->client().limits();
    limits.totalTimeoutMs = 300;
    GetSystem<NetSystem>()->client().SetLimits(limits);
    struct Case {
        std::string url;
        std::string error;
    } cases[] = {
        {"file:///etc/passwd", "SelfCrossPromo: WWW error: unsupported scheme"},
        {http_.Url("/to-file"), "SelfCrossPromo: WWW error: unsupported scheme"},
        {http_.Url("/endless"), ""},  // the body cap or the time-out, whichever comes first
        {silent.Url("/desc"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        SelfCrossPromotionHandler::_updatesChecked = false;
        log_.Clear();
        LoadScene(WindowScene(c.url));
        RunUntilIdle();
        bool found = false;
        for (const auto& l : log_.Lines())
            found |= l.level == LogLevel::Error && (c.error.empty() ? l.text.rfind("SelfCrossPromo: WWW error: ", 0) == 0 : l.text == c.error);
        EXPECT_TRUE(found);
        EXPECT_FALSE(Exists("Korvane_SelfCrossPromo.json"));
    }
}
