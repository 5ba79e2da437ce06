// The shipped string tables against the shipped scenes: every key a label
// asks for is in all six tables, the tables carry the same keys, and no
// menu label shows a fixed word that a language change would leave behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// These names double as the file names of the tables under assets/l10n. The test loads every table
// into a set of keys, compares the sets, then walks the scene files, gathers their labels with
// Collect and checks each label against all the sets.
const char* const kLanguages[] = {"English", "Chinese", "Japanese", "Korean", "Spanish", "French"};
// Scenes whose every word is a menu text.
const std::set<std::string> kMenuScenes = {"Splash", "FPS_Menu"};

// A file that cannot be opened or is malformed makes the parser throw, which fails the test
// instead of yielding an empty table.
Json Read(const fs::path& p) {
    std::ifstream in(p);
    return Json::parse(in);
}

struct Label {
    // Scene name and object names joined by slashes, used only in failure messages.
    std::string where;
    std::string key;   // empty: no LocalizedText
    std::string text;  // the Text's own text
};

// Walks the object tree depth first and adds one Label for each object with a Text. All components
// are read before the label is added, so LocalizedText may stand before or after Text.
void Collect(const Json& objects, const std::string& parent, bool underDropdown, std::vector<Label>& out) {
    for (const Json& o : objects) {
        const std::string path = parent + "/" + o.value("name", std::string("?"));
        Label l{path, "", ""};
        bool hasText = false, isDropdown = false;
        for (const Json& c : o.value("components", Json::array())) {
            const std::string type = c.value("type", "");
            if (type == "Text") hasText = true, l.text = c.value("text", "");
            if (type == "LocalizedText") l.key = c.value("key", "");
            if (type == "Dropdown") isDropdown = true;
        }
        // Dropdown captions and options show the languages' own names.
        if (hasText && !underDropdown) out.push_back(l);
        // The flag passes to everything below a Dropdown, at any depth, but a Text on the Dropdown
        // object itself is still collected.
        if (o.contains("children")) Collect(o["children"], path, underDropdown || isDropdown, out);
    }
}

// Every byte of a non-ASCII UTF-8 character is 0x80 or above, so Chinese or accented text counts
// as letters, while "100%" or "4/10" does not. The bytes are read as unsigned because isalpha is
// undefined for negative values.
bool HasLetters(const std::string& s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

TEST(StringTablesTest, EveryLabelKeyIsInAllSixTablesAndMenuWordsAreLocalised) {
    const fs::path root = RIFLEMAN_CONTENT_DIR;
    std::map<std::string, std::set<std::string>> keys;
    for (const char* lang : kLanguages) {
        const fs::path p = root / "assets" / "l10n" / (std::string(lang) + ".json");
        ASSERT_TRUE(fs::exists(p)) << p;
        const Json table = Read(p);
        for (auto& [k, v] : table.items()) {
            EXPECT_TRUE(v.is_string() && !v.get<std::string>().empty()) << lang << ": " << k;
            keys[lang].insert(k);
        }
    }
    // Comparing each table with English in both directions is enough to prove that all six hold
    // the same keys.
    for (const char* lang : kLanguages)
        for (const std::string& k : keys["English"])
            EXPECT_TRUE(keys[lang].count(k)) << lang << " lacks \"" << k << "\"";
    for (const char* lang : kLanguages)
        for (const std::string& k : keys[lang])
            EXPECT_TRUE(keys["English"].count(k)) << "\"" << k << "\" is in " << lang << " but not in English";

    int labels = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "scenes")) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".json" || file == "project.json") continue;
        // Cuts at the first dot, so a name such as FPS_Menu.scene.json would still give FPS_Menu
        // and match kMenuScenes.
        const std::string scene = file.substr(0, file.find('.'));
        std::vector<Label> found;
        Json doc = Read(entry.path());
        Collect(doc.value("objects", Json::array()), scene, false, found);
        for (const Label& l : found) {
            ++labels;
            // A key must exist in every table whichever scene it is in. Text without a key is
            // checked only in the menu scenes, where digits and symbols may stay as they are.
            if (!l.key.empty()) {
                for (const char* lang : kLanguages)
                    EXPECT_TRUE(keys[lang].count(l.key)) << lang << " lacks \"" << l.key << "\" (" << l.where << ")";
            } else if (kMenuScenes.count(scene)) {
                EXPECT_FALSE(HasLetters(l.text)) << l.where << " shows \"" << l.text << "\" without a LocalizedText key";
            }
        }
    }
    // With no labels collected, the loops above would pass without checking anything.
    EXPECT_GT(labels, 50) << "the menu scenes were not found";
}

}  // namespace
