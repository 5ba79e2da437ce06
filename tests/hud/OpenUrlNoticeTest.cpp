// A page that cannot be opened shows the screen's notice for its seconds
// of real time (the game's clock may stand still), and again at the next
// failure; a page that opens shows nothing.

#include "HudFixture.h"
#include "menus/OpenUrlNotice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

using namespace rifle;

TEST_F(HudFixture, APageThatCannotBeOpenedShowsTheNoticeForItsSeconds) {
    LoadScene(R"({"objects": [
        {"name": "Notice", "active": false},
        {"name": "Screen", "components": [{"type": "OpenUrlNotice", "notice": "/Notice", "seconds": 1}]}]})");
    Frames(1);
    GameObject* notice = engine().FindAny("/Notice");
    const bool headless = Application::IsHeadless();
    Application::SetHeadless(false);
    Application::OpenURL("file:///etc/passwd");  // refused on the desktop
    Application::SetHeadless(true);
    Time::timeScale = 0;  // a panel holds the game
    Frames(1);
    EXPECT_TRUE(notice->activeSelf());
    Frames(30);
    EXPECT_TRUE(notice->activeSelf());
    Frames(35);
    EXPECT_FALSE(notice->activeSelf());
    Application::OpenURL("https://example.com/rifleman");  // headless: only logged, no failure
    Frames(2);
    EXPECT_FALSE(notice->activeSelf());
    Time::timeScale = 1;
    Application::SetHeadless(headless);
}
