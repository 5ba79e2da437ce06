// The more-apps page and the native window: static entries until a
// catalogue's first icon is there, then the catalogue's apps but the game
// itself and those whose icon failed; the button shown exactly while the
// list holds an entry; the native window's close button.

#include "PromoFixture.h"
#include "platform/engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/MoreAppsStaticList.h"

using namespace rifle;

namespace {

// Builds scenes around the promo handlers, serves them a catalogue from the local server and runs
// frames until the downloads have settled. The tests then read the result from the widgets, the
// saved files, the log and the addresses opened by button presses. PageScene sets up the page with
// or without static entries, and Titles reads back what the list shows. The handlers keep a static
// flag across scene loads, so a test that plays a second run has to clear it first.
class MoreAppsTest : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        // The entry that MoreAppsList names in entryTemplate. The button and its image sit on the
        // root, and the tests find the children by the names Icon and Title.
        WriteFile("scenes/templates/PromoEntry.template.json", R"({"name": "PromoEntry",
            "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
            "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                         {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
    }
    std::string PageScene(const std::string& url, bool withStatics) const {
        // The static list goes on the same object as the page handler, and its first item carries
        // the game's own id so that the tests can see it left out.
        const std::string statics = withStatics ? R"(, {"type": "MoreAppsStaticList", "items": [
            {"appName": "Us", "appId": "com.korvane.rifleman"}, {"appName": "Static", "appId": "com.static"}]})" : "";
        return WindowScene("", R"(, {"name": "MoreApps", "components": [
            {"type": "MoreAppsList", "content": "/Canvas/List", "entryTemplate": "PromoEntry", "entryHeight": 100},
            {"type": "MoreAppsHandler", "configFileUrl": ")" + url + R"(", "_moreAppsBtn": "/Canvas/More",
             "appsList": "/MoreApps"})" + statics + "]}");
    }
    MoreAppsList* List() { return Handler<MoreAppsList>("MoreApps"); }
    std::vector<std::string> Titles() {
        std::vector<std::string> out;
        // Walks the children in list order and skips inactive ones, so an entry that exists but is
        // switched off does not count as listed.
        for (Transform* e : Widget<RectTransform>("/Canvas/List")->gameObject()->transform()->children())
            if (e->gameObject()->activeSelf()) out.push_back(e->Find("Title")->gameObject()->GetComponent<Text>()->text);
        return out;
    }
    bool ButtonShown() { return engine().FindAny("/Canvas/More")->activeSelf(); }
};

}  // namespace

TEST_F(MoreAppsTest, StaticEntriesGiveWayToTheCatalogue) {
    Application::OverrideReachability([] { return NetworkReachability::NotReachable; });
    LoadScene(PageScene(http_.Url("/desc"), true));
    Frames(1);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Static"});  // the game itself is not listed
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(Logged(LogLevel::Error, "MoreAppsPage: WWW error: network not reachable"));
    Frames(10);  // 0.17 s: the static list is gone, its entry stays
    EXPECT_FALSE(engine().FindAny("MoreApps")->GetComponent<MoreAppsStaticList>());
    EXPECT_EQ(List()->count(), 1);

    // Next run, online: the first icon clears the list once; the own app
    // and the app whose icon fails are not listed.
    MoreAppsHandler::_updatesChecked = false;
    Application::OverrideReachability([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
    // Each entry takes a different way: the first icon fails to load, the second app is the game
    // itself, and only the last two may be listed.
    Serve(CatalogueOf(1, Json::array({{{"AppTitle", "Broken"}, {"IconUrl", http_.Url("/missing")}, {"Id", "com.broken"}},
                                      {{"AppTitle", "Us"}, {"IconUrl", http_.Url("/icon/1.png")}, {"Id", Application::Identifier()}},
                                      {{"AppTitle", "Tanks"}, {"IconUrl", http_.Url("/icon/2.png")}, {"Id", "com.tanks"}},
                                      {{"AppTitle", "Boats"}, {"IconUrl", http_.Url("/icon/3.png")}, {"Id", "com.boats"}}})));
    LoadScene(PageScene(http_.Url("/desc"), true));
    RunUntilIdle();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Tanks", "Boats"}));
    EXPECT_TRUE(Exists("Korvane_MoreApps.json"));
    // The number is 3, the zero-based place of Boats in the catalogue, although it is only the
    // second entry in the list.
    EXPECT_TRUE(Exists("MoreAppIcon_3.png"));
    EXPECT_TRUE(Logged(LogLevel::Error, "MoreAppsPage: Failded to load image"));
    EXPECT_TRUE(ButtonShown());
    // The last child is Boats, as the titles checked above show.
    GameObject* second = Widget<RectTransform>("/Canvas/List")->gameObject()->transform()->children().back()->gameObject();
    ASSERT_TRUE(second->GetComponent<Image>());
    EXPECT_TRUE(second->transform()->Find("Icon")->gameObject()->GetComponent<Image>()->sprite);
    // Entries are stacked downwards by entryHeight: the second one has index 1, so it sits at -1 *
    // 100 = -100.
    EXPECT_FLOAT_EQ(second->GetComponent<RectTransform>()->anchoredPosition.y, -100.0f);
    second->GetComponent<Button>()->Press();
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.boats"});
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // page's prefix on info lines.
    for (const auto& l : log_.Lines())  // logOn is off: errors only
        EXPECT_FALSE(l.level == LogLevel::Info && l.text.rfind("MoreAppsPage: ", 0) == 0) << l.text;
}

TEST_F(MoreAppsTest, ThePageButtonStaysHiddenWithNothingToList) {
    // The only app is the game itself and its icon does load, so the empty list comes from the id
    // check and not from a failed download.
    Serve(CatalogueOf(1, Json::array({{{"AppTitle", "Us"}, {"IconUrl", http_.Url("/icon/0.png")}, {"Id", Application::Identifier()}}})));
    LoadScene(PageScene(http_.Url("/desc"), false));
    RunUntilIdle();
    EXPECT_EQ(List()->count(), 0);
    EXPECT_FALSE(ButtonShown());
}

TEST_F(MoreAppsTest, TheNativeWindowHidesItsCloseButtonForTheOwnApp) {
    for (bool own : {true, false}) {
        SCOPED_TRACE(own ? "own app" : "another app");
        // The flag is static and the saved catalogue is a file, so both outlast the first pass.
        // Clearing them lets the second pass start as a first run too, which the log line expected
        // below needs.
        NativeAdsHandler::_updatesChecked = false;
        std::filesystem::remove(File("Korvane_NativeAds.json"));
        // Otherwise the line logged in the first pass would satisfy the check in the second.
        log_.Clear();
        const std::string id = own ? Application::Identifier() : "com.other";
        Serve(CatalogueOf(1, Json::array({{{"AppTitle", "X"}, {"IconUrl", http_.Url("/icon/0.png")}, {"Id", id}}})));
        // Here /Canvas/More serves as the window's play button, not as the page button it is in
        // the other tests. Logging is switched on because the test looks for an info line.
        LoadScene(WindowScene("", R"(, {"name": "Native", "components": [{"type": "NativeAdsHandler", "logOn": true,
            "configFileUrl": ")" + http_.Url("/desc") + R"(", "PromoImage": "/Canvas/Icon", "crossBtn": "/Canvas/Cross",
            "PlayBtn": "/Canvas/More"}]})"));
        RunUntilIdle();
        EXPECT_TRUE(Logged(LogLevel::Info, "NativeAds: First time file load"));
        EXPECT_EQ(engine().FindAny("/Canvas/Cross")->activeSelf(), !own);
        EXPECT_EQ(Widget<Image>("/Canvas/Icon")->enabled(), !own);
        // The icon is saved in both passes, so for the own app it is downloaded even though its
        // image stays disabled.
        EXPECT_TRUE(Exists("NativeAds_0.png"));
        Widget<Button>("/Canvas/More")->Press();
        Widget<Button>("/Canvas/Ok")->Press();  // not the native window's button
        // Exactly one address is expected, which shows that the press on Ok opened nothing.
        EXPECT_EQ(Opened(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=" + id});
    }
}
