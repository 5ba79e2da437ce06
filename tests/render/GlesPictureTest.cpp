// The phone build's render path: the same mission frame drawn through an
// OpenGL 3.3 core context and an OpenGL ES 3.0 one (both surfaceless EGL on
// Mesa, from the same shader files) gives the same picture at every
// quality.
//
// Tolerance: each channel of each pixel within 4 of 255, but for at most
// 0.1 % of the pixels (by any amount). Both contexts run on the same
// rasteriser (llvmpipe) at the same precision (highp is 32-bit float
// there, as desktop floats are), so the pictures differ only where the two
// GLSL front ends order or fold arithmetic differently: measured here, 3 to
// 4 % of the pixels, all in the sky (its pow and smoothstep, the cubemap's
// lookup), by at most 3 levels, and none elsewhere. The 0.1 % is for a
// triangle edge moving across a pixel centre. An error in the ES path (a
// shader that does not build, a call ES lacks, a wrong texture format, a
// pass left out) changes whole objects by far more, or leaves the picture
// dark.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "MissionFrame.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Screenshot.h"

using namespace rifle;

namespace {

TEST(GlesPictureTest, AMissionFrameDrawsTheSameThroughOpenGl33AndOpenGlEs30) {
    auto engine = missionframe::MakeHeadlessEngine();
    // The jungle's largest level: riflemen (skinned), the helicopter, water, shadows.
    const std::string error = missionframe::StartLargestLevel(20);
    ASSERT_EQ(error, "");
    constexpr int w = 320, h = 180;
    const int level = QualitySettings::GetQualityLevel();
    std::vector<std::uint8_t> pictures[2][3];
    const OffscreenContext::Api apis[2] = {OffscreenContext::Api::Gl33, OffscreenContext::Api::Gles30};
    for (int a = 0; a < 2; ++a) {
        std::string error;
        auto context = OffscreenContext::Create(error, apis[a]);
        ASSERT_TRUE(context) << error;
        GlRenderer renderer;
        ASSERT_TRUE(renderer.Init(error)) << (a ? "ES 3.0: " : "GL 3.3: ") << error;
        for (int q = 0; q < 3; ++q) {
            QualitySettings::SetQualityLevel(q);
            renderer.RenderToPixels(w, h, pictures[a][q]);
            EXPECT_GT(renderer.stats().drawCalls, 20) << "quality " << q;
        }
    }
    QualitySettings::SetQualityLevel(level);
    for (int q = 0; q < 3; ++q) {
        const std::vector<std::uint8_t>& gl = pictures[0][q];
        const std::vector<std::uint8_t>& es = pictures[1][q];
        ASSERT_EQ(gl.size(), es.size());
        int off = 0, lit = 0, most = 0;
        for (size_t i = 0; i < gl.size(); i += 4) {
            if (gl[i] + gl[i + 1] + gl[i + 2] > 30) ++lit;
            int d = 0;
            for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(gl[i + c] - es[i + c]));
            most = std::max(most, d);
            if (d > 4) ++off;
        }
        EXPECT_GT(lit, w * h / 2) << "quality " << q << ": the picture is mostly dark";
        if (off > w * h / 1000) {
            std::string error;
            const auto dir = std::filesystem::current_path();
            Screenshot::WritePng((dir / ("gles_q" + std::to_string(q) + "_gl.png")).string(), w, h, gl, error);
            Screenshot::WritePng((dir / ("gles_q" + std::to_string(q) + "_es.png")).string(), w, h, es, error);
            ADD_FAILURE() << "quality " << q << ": " << off << " of " << w * h << " pixels differ by more than 4 (at most " << most
                          << "); both pictures are in " << dir;
        }
    }
}

}  // namespace
