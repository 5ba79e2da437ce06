// The shipped string tables against the shipped scenes: every key a label
// asks for is in all six tables, the tables carry the same keys, no menu or
// mission-screen label shows a fixed word that a language change would
// leave behind, and every label's text fits its box in every language, in
// its own font, with glyphs for all its characters.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/Font.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const char* const kLanguages[] = {"English", "Chinese", "Japanese", "Korean", "Spanish", "French"};
// Scenes and templates whose every word is a menu or mission-screen text.
const std::set<std::string> kMenuScenes = {"Splash", "FPS_Menu", "MissionUI"};
// Marks that read the same in every language: compass points, the pause
// bars, the grenade, thermal, C4 and control letters, the success panel's
// stars.
const std::set<std::string> kMarks = {"N", "NE", "E", "SE", "S", "SW", "W", "NW", "II", "GR", "IR", "C4", "R", "G", "C",
                                     "\u2605", "\u2606  \u2606  \u2606"};

// A file that cannot be opened or is malformed makes the parser throw, which fails the test
// instead of yielding an empty table.
Json Read(const fs::path& p) {
    std::ifstream in(p);
    return Json::parse(in);
}

struct Label {
    std::string where;
    std::string key;   // empty: no LocalizedText
    std::string text;  // the Text's own text
    std::string font;  // the Text's font asset, empty for the default
    int fontSize = 14;
    float width = -1, height = -1;  // the box, when its size does not depend on the parent's
};

void Collect(const Json& objects, const std::string& parent, bool underDropdown, std::vector<Label>& out) {
    for (const Json& o : objects) {
        const std::string path = parent + "/" + o.value("name", std::string("?"));
        Label l{path, "", "", "", 14, -1, -1};
        bool hasText = false, isDropdown = false;
        for (const Json& c : o.value("components", Json::array())) {
            const std::string type = c.value("type", "");
            if (type == "Text") {
                hasText = true;
                l.text = c.value("text", "");
                l.font = c.value("font", "");
                l.fontSize = c.value("fontSize", 14);
            }
            if (type == "LocalizedText") l.key = c.value("key", "");
            if (type == "RectTransform" && c.value("anchorMin", Json::array({0.5, 0.5})) == c.value("anchorMax", Json::array({0.5, 0.5})) &&
                c.contains("sizeDelta")) {
                l.width = c["sizeDelta"][0].get<float>();
                l.height = c["sizeDelta"][1].get<float>();
            }
            if (type == "Dropdown") isDropdown = true;
        }
        // Dropdown captions and options show the languages' own names.
        if (hasText && !underDropdown) out.push_back(l);
        if (o.contains("children")) Collect(o["children"], path, underDropdown || isDropdown, out);
    }
}

// Lays the text out as the painter does: word wrap at spaces to the box's
// width, '\n' always breaks. False when a line is wider than the box or the
// lines are taller than it.
bool Fits(const rifle::Font& font, const std::string& text, float size, float width, float height) {
    int lines = 0;
    std::string line;
    auto fitsWide = [&](const std::string& s) { return font.MeasureWidth(s, size) <= width + 0.5f; };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string para = text.substr(start, end - start);
        line.clear();
        size_t w = 0;
        while (w <= para.size()) {
            size_t sp = para.find(' ', w);
            if (sp == std::string::npos) sp = para.size();
            const std::string word = para.substr(w, sp - w);
            const std::string joined = line.empty() ? word : line + " " + word;
            if (!line.empty() && !fitsWide(joined)) {
                ++lines;
                line = word;
            } else {
                line = joined;
            }
            if (!fitsWide(line)) return false;
            w = sp + 1;
        }
        ++lines;
        start = end + 1;
    }
    return static_cast<float>(lines) * font.LineHeight(size) <= height + 1.0f;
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
        const std::string scene = file.substr(0, file.find('.'));
        std::vector<Label> found;
        Json doc = Read(entry.path());
        // A template is one object tree; a scene holds a list of them.
        Collect(doc.contains("objects") ? doc["objects"] : Json::array({doc}), scene, false, found);
        for (const Label& l : found) {
            ++labels;
            if (!l.key.empty()) {
                for (const char* lang : kLanguages)
                    EXPECT_TRUE(keys[lang].count(l.key)) << lang << " lacks \"" << l.key << "\" (" << l.where << ")";
            } else if (kMenuScenes.count(scene) && !kMarks.count(l.text)) {
                EXPECT_FALSE(HasLetters(l.text)) << l.where << " shows \"" << l.text << "\" without a LocalizedText key";
            }
        }
    }
    EXPECT_GT(labels, 50) << "the menu scenes were not found";
}

TEST(StringTablesTest, EveryLocalisedLabelFitsItsBoxInEveryLanguage) {
    const fs::path root = RIFLEMAN_CONTENT_DIR;
    std::map<std::string, Json> tables;
    for (const char* lang : kLanguages) tables[lang] = Read(root / "assets" / "l10n" / (std::string(lang) + ".json"));
    std::map<std::string, std::shared_ptr<rifle::Font>> fonts;
    auto fontFor = [&](const std::string& asset) -> const rifle::Font* {
        const std::string name = asset.empty() ? "fonts/DejaVuSans.ttf" : asset;
        auto& f = fonts[name];
        if (!f) {
            std::string error;
            f = rifle::Font::LoadAsset((root / "assets" / name).string(), error);
            EXPECT_TRUE(f) << name << ": " << error;
        }
        return f.get();
    };
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "scenes")) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".json" || file == "project.json") continue;
        const std::string scene = file.substr(0, file.find('.'));
        Json doc = Read(entry.path());
        std::vector<Label> found;
        Collect(doc.contains("objects") ? doc["objects"] : Json::array({doc}), scene, false, found);
        for (const Label& l : found) {
            if (l.key.empty() || l.width < 0) continue;
            const rifle::Font* font = fontFor(l.font);
            if (!font) continue;
            for (const char* lang : kLanguages) {
                if (!tables[lang].contains(l.key)) continue;
                const std::string text = tables[lang][l.key].get<std::string>();
                ++checked;
                EXPECT_TRUE(Fits(*font, text, static_cast<float>(l.fontSize), l.width, l.height))
                    << lang << ": \"" << text << "\" overflows " << l.where << " (" << l.width << " x " << l.height << ", size "
                    << l.fontSize << ")";
                for (size_t i = 0; i < text.size();) {
                    unsigned char c = static_cast<unsigned char>(text[i]);
                    char32_t cp = c;
                    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                    if (n > 1) cp = c & (0x7F >> n);
                    for (int k = 1; k < n && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
                    i += n;
                    if (cp != ' ' && cp != '\n') {
                        EXPECT_TRUE(font->HasGlyph(cp)) << lang << ": " << l.where << "'s font has no glyph for U+" << std::hex
                                                        << static_cast<unsigned>(cp) << std::dec << " in \"" << text << "\"";
                        if (!font->HasGlyph(cp)) break;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 300) << "the localised labels were not found";
}

}  // namespace
