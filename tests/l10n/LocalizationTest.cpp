// The localisation package on small tables: the language a run starts in,
// the English fallback, and labels that follow a language change without
// overwriting what code wrote. Also the quality level a run starts at.

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "platform/engine/Application.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/l10n/Localization.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/ui/Text.h"

using namespace rifle;

namespace {

// Writes a small project with six languages and a few string tables, then runs an engine on it.
// Tests that need saved preferences start the engine through StartWithData, which keeps one data
// folder for the whole test; the others use the plain StartEngine.
class LocalizationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::create_directories(content_ / "assets" / "l10n");
        WriteFile("scenes/project.json", R"({"scenes": ["First"],
            "localization": {"savedKey": "Language",
                             "languages": ["English", "Chinese", "Japanese", "Korean", "Spanish", "French"]},
            "quality": {"savedKey": "GraphicSetting", "default": 2}})");
        // French deliberately lacks menu.quit, which gives the fallback test a key that only
        // English can supply. Korean has both keys, so label changes can be checked without any
        // fallback.
        WriteFile("assets/l10n/English.json", R"({"menu.play": "PLAY", "menu.quit": "QUIT"})");
        WriteFile("assets/l10n/French.json", R"({"menu.play": "JOUER"})");
        WriteFile("assets/l10n/Korean.json", R"({"menu.play": "플레이", "menu.quit": "종료"})");
    }

    // A restart on the same data folder: what a player gets the next day.
    void StartWithData() {
        // The old engine is destroyed before the new one is built. Assigning over it directly
        // would construct the second while the first still existed, with both on the same data
        // folder.
        engine_.reset();
        EngineOptions o;
        o.contentDir = content_.string();
        o.dataDir = data_.Path().string();
        engine_ = std::make_unique<Engine>(o);
    }

    // Belongs to the fixture and not to an engine, so what one engine saves is there for the next.
    TempDir data_;
};

TEST_F(LocalizationTest, SavedLanguageAndQualityAreInForceFromTheFirstFrameOfTheNextRun) {
    struct Case {
        // The saved value is an index into the project's language list, where 0 is a valid choice,
        // so "none saved" needs a negative number.
        int savedLanguage;  // -1: none saved
        int savedQuality;   // -1: none saved
        const char* language;
        int quality;
    };
    // Counting from 0, index 5 is French and 3 is Korean. Index 9 is past the six names, so
    // English is used, and quality 7 gives way to the project's default of 2.
    const Case cases[] = {
        {-1, -1, "English", 2},  // fresh install
        {5, 1, "French", 1},     // French is only reachable by button, and still comes back
        {3, 0, "Korean", 0},
        {9, 7, "English", 2},    // out of range: the defaults
    };
    for (const Case& c : cases) {
        // The first start only gives Prefs a store to clear and fill; the second is the run under
        // test and must find those values on its own. Clearing first keeps one case's choices out
        // of the next.
        StartWithData();
        Prefs().DeleteAll();
        if (c.savedLanguage >= 0) Prefs().SetInt("Language", c.savedLanguage);
        if (c.savedQuality >= 0) Prefs().SetInt("GraphicSetting", c.savedQuality);
        StartWithData();
        EXPECT_EQ(Localization::CurrentLanguage(), c.language) << "saved " << c.savedLanguage;
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality) << "saved " << c.savedQuality;
    }
}

TEST_F(LocalizationTest, MissingKeyFallsBackToEnglishAndIsLoggedOnce) {
    StartEngine();
    int errors = 0;
    std::string last;
    const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) ++errors, last = std::string(text);
    });
    ASSERT_TRUE(Localization::SetLanguage("French"));
    EXPECT_EQ(Localization::Get("menu.play"), "JOUER");
    EXPECT_EQ(Localization::Get("menu.quit"), "QUIT");
    EXPECT_EQ(Localization::Get("menu.quit"), "QUIT");
    // Two lookups of the same missing key may add only one error line. The count is taken before
    // the unknown key is asked for, so that lookup cannot affect it.
    EXPECT_EQ(errors, 1);
    EXPECT_NE(last.find("menu.quit"), std::string::npos) << last;
    EXPECT_EQ(Localization::Get("no.such.key"), "no.such.key") << "not in English either: the key shows";
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    // A refused language leaves the current one in force instead of falling back to English.
    EXPECT_EQ(Localization::CurrentLanguage(), "French");
    Log::RemoveSink(sink);
}

TEST_F(LocalizationTest, LabelsFollowTheLanguageButCodeWrittenTextsStay) {
    StartEngine();
    LoadScene(R"({"objects": [
        {"name": "Play", "components": [{"type": "Text", "text": "?"}, {"type": "LocalizedText", "key": "menu.play"}]},
        {"name": "Score", "components": [{"type": "Text", "text": "?"}, {"type": "LocalizedText", "key": "menu.quit"}]},
        {"name": "Hidden", "active": false,
         "components": [{"type": "Text", "text": "?"}, {"type": "LocalizedText", "key": "menu.play"}]}]})");
    // FindAny also finds inactive objects, which the Hidden label depends on.
    auto text = [&](const char* name) { return engine().FindAny(name)->GetComponent<Text>()->text; };
    EXPECT_EQ(text("Play"), "PLAY");
    // Writes straight to the Text without telling LocalizedText, which has to notice that the
    // label no longer shows what it put there.
    engine().FindAny("Score")->GetComponent<Text>()->text = "Level 4";

    Localization::SetLanguage("Korean");
    EXPECT_EQ(text("Play"), "플레이");
    EXPECT_EQ(text("Score"), "Level 4") << "code wrote this label: a language change leaves it";

    engine().FindAny("Hidden")->SetActive(true);
    EXPECT_EQ(text("Hidden"), "플레이") << "a label shown later reads the language in force";
    // The label already shows Korean text when it is hidden. On being shown again it must replace
    // that text, not treat it as written by code.
    engine().FindAny("Hidden")->SetActive(false);
    Localization::SetLanguage("English");
    engine().FindAny("Hidden")->SetActive(true);
    EXPECT_EQ(text("Hidden"), "PLAY") << "a label hidden during the change catches up when shown";
}

}  // namespace
