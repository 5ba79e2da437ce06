#pragma once
// Debug lines in the world: a ray drawn for the frame it was handed in (or
// for `duration` seconds of game time). The renderer draws them over the
// view; the driver reads them.

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace rifle {

class DebugLines : public EngineSystem {
public:
    struct Line {
        Vec3 start{0, 0, 0};
        Vec3 end{0, 0, 0};
        Color color{1, 1, 1, 1};
        double until = 0;       // game time it shows to (its own frame when 0 duration)
        long long frame = 0;    // the frame it was drawn in
    };

    void Add(const Line& line) { lines_.push_back(line); }
    // The lines to show in the current frame.
    std::vector<Line> Current() const;

    void BeginFrame() override;

private:
    std::vector<Line> lines_;
};

struct Debug {
    // A line from `start` along `dir` (its length is the length of `dir`).
    static void DrawRay(const Vec3& start, const Vec3& dir, const Color& color = Color{1, 1, 1, 1}, float duration = 0);
    static void DrawLine(const Vec3& start, const Vec3& end, const Color& color = Color{1, 1, 1, 1}, float duration = 0);
};

}  // namespace rifle
