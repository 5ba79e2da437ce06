// One reading path for every JSON file and command: faults become one error
// text, never an exception, a wrapped number or a blown stack.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/Recorder.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Template.h"

using namespace rifle;

namespace {

// Nested(3) is "[[[]]]", so the argument is exactly the depth.
std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonReaderTest, ParseFaultsBecomeOneErrorText) {
    // In the third case C3 opens a two-byte character but 28 cannot continue one. The last wraps
    // kMaxJsonDepth arrays in an object, one level too many, which shows that objects count
    // towards the depth just as arrays do.
    const std::pair<std::string, const char*> cases[] = {
        {"[1e400]", "number out of range"},
        {"{\"a\": ", "malformed JSON"},
        {"\"\xC3\x28\"", "malformed JSON"},
        {Nested(100000), "nested deeper than"},
        {"{\"a\": " + Nested(kMaxJsonDepth) + "}", "nested deeper than"},
    };
    for (const auto& [text, want] : cases) {
        Json j;
        std::string error;
        EXPECT_FALSE(ParseJson(text, j, error)) << text.substr(0, 40);
        EXPECT_NE(error.find(want), std::string::npos) << error.substr(0, 200);
        EXPECT_NO_THROW(DumpJson(Json(error)));  // errors are always valid UTF-8
    }
    Json j;
    std::string error;
    // The limit itself is still allowed; only the next level is refused.
    EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth), j, error)) << error;
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(ParseJson("[\"" + std::string(1000, '[') + "\\\"\"]", j, error)) << error;
}

TEST(JsonReaderTest, InvalidBytesAreEscapedNotThrown) {
    // C3 A9 is a whole character and stays. FF can never occur in UTF-8, C0 AF is an overlong
    // form, and E2 82 is a three-byte character cut off by the end of the text. Each bad byte is
    // escaped on its own.
    EXPECT_EQ(Utf8Safe("caf\xC3\xA9 \xFF\xC0\xAF end\xE2\x82"), "caf\xC3\xA9 \\xFF\\xC0\\xAF end\\xE2\\x82");
    // A surrogate half encoded in UTF-8 is not valid either.
    EXPECT_EQ(Utf8Safe("\xED\xA0\x80"), "\\xED\\xA0\\x80");
    // DumpJson treats a bad byte differently from Utf8Safe: it writes the replacement character
    // U+FFFD, whose bytes are EF BF BD, and no escape.
    EXPECT_EQ(DumpJson(Json("a\xFF")), "\"a\xEF\xBF\xBD\"");
}

TEST(JsonReaderTest, OnlyRegularFilesOfASaneSizeAreRead) {
    TempDir dir;
    const auto big = dir.Path() / "big.json";
    std::ofstream(big) << "[]";
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(big, kMaxJsonFileBytes + 1);  // sparse: costs no disk
    std::ofstream(dir.Path() / "ok.json") << "{\"a\": [1, 2]}";

    Json j;
    std::string error;
    // The second argument is the label that starts each error text; it need not be the path that
    // is opened.
    EXPECT_FALSE(ReadJsonFile(dir.Path().string(), "folder", j, error));
    EXPECT_EQ(error, "folder: not a regular file");
    EXPECT_FALSE(ReadJsonFile(big.string(), "big.json", j, error));
    EXPECT_NE(error.find("big.json: too large"), std::string::npos) << error;
    EXPECT_FALSE(ReadJsonFile((dir.Path() / "none.json").string(), "none.json", j, error));
    EXPECT_NE(error.find("none.json: cannot read the file"), std::string::npos) << error;
    // Asserted, not just expected, because the next line indexes into j.
    ASSERT_TRUE(ReadJsonFile((dir.Path() / "ok.json").string(), "ok.json", j, error)) << error;
    EXPECT_EQ(j["a"][1], 2);
}

TEST(JsonReaderTest, NumbersAreCheckedAgainstTheirTarget) {
    EXPECT_EQ(JsonToInteger(Json(-5), -10, 10), -5);
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits.
    EXPECT_THROW(JsonToInteger(Json(4294967297LL), INT32_MIN, INT32_MAX), ValueError);
    // 2^64 - 1 would turn into -1 if read as signed, and -1 lies inside the range.
    EXPECT_THROW(JsonToInteger(Json(18446744073709551615ULL), INT32_MIN, INT32_MAX), ValueError);
    // The value is whole and in range, but it is stored as a floating-point number, and that alone
    // rules it out.
    EXPECT_THROW(JsonToInteger(Json(2.0), 0, 10), ValueError);
    // The largest float is about 3.4e38, so this fits a double but not a float.
    EXPECT_THROW(JsonToFloat(Json(1e39)), ValueError);
    EXPECT_THROW(JsonToFloat(Json(std::numeric_limits<double>::infinity())), ValueError);
    EXPECT_THROW(JsonToFloat(Json(std::nan(""))), ValueError);
    // Large negative values are fine as long as their size fits: -3.5e38 would be too big, half of
    // it is not.
    EXPECT_FLOAT_EQ(JsonToFloat(Json(-3.5e38 / 2)), -1.75e38f);
}

using JsonFilesTest = EngineFixture;

TEST_F(JsonFilesTest, BadTemplatesAndDeepScenesFailTheLoadAndKeepTheOldScene) {
    LoadScene(R"({"objects": [{"name": "Old"}]})", "Old");
    WriteFile("scenes/templates/Huge.template.json", R"({"name": "Huge", "position": [0, 1e400, 0]})");
    // A folder with a template's file name: the path exists, yet there is no file to read.
    std::filesystem::create_directories(content_ / "scenes" / "templates" / "Dir.template.json");
    // Objects inside objects, far deeper than the builder may recurse.
    std::string deep = R"({"objects": [)";
    // Each round opens an object and an array, so the text is about 40000 levels deep. The loop
    // below closes them in the same number.
    for (int i = 0; i < 20000; ++i) deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    deep += "]}";

    // This template is sound, so the case that uses it can fail only on its numeric override path.
    WriteFile("scenes/templates/Box.template.json", R"({"name": "Box", "components": [{"type": "Recorder"}]})");
    const std::pair<std::string, const char*> cases[] = {
        {R"({"objects": [{"template": "Huge"}]})", "template 'Huge'"},
        {R"({"objects": [{"template": "Box", "overrides": [{"path": 5, "component": "Recorder", "fields": {}}]}]})",
         "override path must be a string"},
        {R"({"objects": [{"template": "Dir"}]})", "not a regular file"},
        {deep, "nested deeper than"},
    };
    for (const auto& [json, want] : cases) {
        std::string error = LoadError(json);
        // The error must say which file was at fault as well as what was wrong with it.
        EXPECT_NE(error.find("scenes/"), std::string::npos) << error;
        EXPECT_NE(error.find(want), std::string::npos) << error.substr(0, 300);
        // Looked up after every case: a failed load may not clear the scene that was active before
        // it.
        EXPECT_NE(engine().FindAny("Old"), nullptr);
    }
}

TEST_F(JsonFilesTest, ABadProjectFileIsLoggedAndStartUpGoesOn) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"scenes": ["First"], "layers": {"Huge": 1e400}})", "number out of range"},
        {R"({"scenes": ["First"], "layers": {"Wide": 4294967304}})", "layer Wide is outside 0..31"},
        {R"({"scenes": ["First"], "tags": [7]})", "project.json"},
    };
    for (auto [json, want] : cases) {
        WriteFile("scenes/project.json", json);
        // The capture has to exist before the engine starts, since the fault is logged during
        // start-up. The checks below expect it as the first line.
        LogCapture cap;
        ASSERT_NO_THROW(StartEngine());
        ASSERT_FALSE(cap.Lines().empty()) << json;
        EXPECT_NE(cap.Lines()[0].text.find(want), std::string::npos) << cap.Lines()[0].text;
        // -1 is the answer for an unknown name, so the layer out of range was dropped and not
        // moved to some valid number.
        EXPECT_EQ(engine().LayerFromName("Wide"), -1);
        EXPECT_EQ(engine().LayerName(8), "");  // 2^32 + 8 did not wrap into layer 8
    }
}

}  // namespace
