/*
 * Stores debug lines in an engine system and drops them once their frame and time are past. The
 * static draw functions do nothing when that system is absent.
 */
#include "platform/engine/Debug.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace rifle {

RIFLEMAN_SYSTEM(DebugLines);

std::vector<DebugLines::Line> DebugLines::Current() const {
    std::vector<Line> out;
    for (const Line& l : lines_)
        if (l.frame == Time::frameCount || Time::time <= l.until) out.push_back(l);
    return out;
}

void DebugLines::BeginFrame() {
    // Lines of earlier frames whose time has run out go; this frame's stay.
    std::erase_if(lines_, [](const Line& l) { return l.frame != Time::frameCount && Time::time > l.until; });
}

void Debug::DrawRay(const Vec3& start, const Vec3& dir, const Color& color, float duration) {
    DrawLine(start, start + dir, color, duration);
}

void Debug::DrawLine(const Vec3& start, const Vec3& end, const Color& color, float duration) {
    DebugLines* lines = GetSystem<DebugLines>();
    if (!lines) return;
    // A duration of 0 stores an end time of 0, so once game time has moved on only the frame
    // number keeps the line.
    lines->Add(DebugLines::Line{start, end, color, duration > 0 ? Time::time + duration : 0, Time::frameCount});
}

}  // namespace rifle
