// The shader-file loader on surfaceless EGL: a file that cannot be found or
// does not compile is an error naming the file and the compiler's log,
// with the log's line numbers those of the file (and of the file it
// includes).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/render/Screenshot.h"
#include "platform/render/ShaderLoader.h"

using namespace rifle;

namespace {

void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

class ShaderLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Makes the offscreen context current.
        ASSERT_NE(Screenshot::Renderer(error), nullptr) << error;
        dir_ = tmp_.Path().string();
        Write(tmp_.Path() / "plain.vert", "void main() { gl_Position = vec4(0.0); }\n");
        Write(tmp_.Path() / "plain.frag", "out vec4 c;\nvoid main() { c = vec4(1.0); }\n");
        Write(tmp_.Path() / "colour.glsl", "// a helper\nvec4 Colour() {\n    return vec4(COLOUR);\n}\n");
        Write(tmp_.Path() / "uses.frag", "out vec4 c;\n#include \"colour.glsl\"\nvoid main() { c = Colour(); }\n");
        Write(tmp_.Path() / "broken.frag", "out vec4 c;\n\nvoid main() {\n    c = vec4(1.0) +* 2;\n}\n");
        Write(tmp_.Path() / "missing.frag", "#include \"nowhere.glsl\"\nvoid main() {}\n");
        Write(tmp_.Path() / "loop.glsl", "#include \"loop.glsl\"\n");
        Write(tmp_.Path() / "loops.frag", "#include \"loop.glsl\"\nvoid main() {}\n");
        Write(tmp_.Path() / "notes.txt", "not a shader");
    }
    TempDir tmp_{"rifleman-shaders"};
    std::string dir_;
};

TEST_F(ShaderLoaderTest, FailuresNameTheFileAndTheLog) {
    ShaderLoader loader;
    std::string error;
    ASSERT_TRUE(loader.Load(dir_, ShaderLoader::CurrentDialect(), error)) << error;
    EXPECT_FALSE(loader.Has("notes.txt"));
    struct Case {
        const char* what;
        const char* vert;
        const char* frag;
        ShaderDefines defines;
        std::vector<std::string> wanted;  // each in the error
    };
    const Case cases[] = {
        {"a file that is not there", "plain.vert", "absent.frag", {}, {"no shader file " + dir_ + "/absent.frag"}},
        {"a syntax error, with its line in the file and the variant", "plain.vert", "broken.frag", {{"MODE", "2"}},
         {dir_ + "/broken.frag (MODE 2) does not compile: ", "0:4("}},
        {"an error inside an included file: its line there, and which file that is", "plain.vert", "uses.frag", {},
         {dir_ + "/uses.frag does not compile: ", "1:3(", "[source 1 is " + dir_ + "/colour.glsl]"}},
        {"an include that is not there", "plain.vert", "missing.frag", {},
         {dir_ + "/missing.frag includes nowhere.glsl, which is not a shader file of " + dir_}},
        {"a file including itself", "plain.vert", "loops.frag", {}, {dir_ + "/loop.glsl includes loop.glsl inside itself"}},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_EQ(loader.Program(c.vert, c.frag, c.defines, error), 0u) << c.what;
        for (const std::string& w : c.wanted) EXPECT_NE(error.find(w), std::string::npos) << c.what << ": wanted '" << w << "' in: " << error;
    }
    // The include compiles once its define is given, and after the error
    // in it the file still reads on (the line markers come back).
    error.clear();
    EXPECT_NE(loader.Program("plain.vert", "uses.frag", {{"COLOUR", "0.5"}}, error), 0u) << error;

    ShaderLoader none;
    EXPECT_FALSE(none.Load(dir_ + "/nope", GlslDialect::Gl33, error));
    EXPECT_EQ(error, "no shader folder " + dir_ + "/nope");
}

}  // namespace
