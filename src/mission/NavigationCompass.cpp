/*
 * Turns the player's forward axis into a bearing each late update, places every mark by its signed
 * angle from that bearing, and rewrites the text only when the whole degree changes. Start looks
 * for a player if none is set; without one, LateUpdate leaves the strip as it was.
 */
#include "mission/NavigationCompass.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/GameObject.h"

using namespace rifle;

RIFLEMAN_COMPONENT(NavigationCompass);

void NavigationCompass::Describe(TypeInfo<NavigationCompass>& t) {
    t.field("player", &NavigationCompass::player)
        .field("bearingText", &NavigationCompass::bearingText)
        .field("marks", &NavigationCompass::marks)
        .field("markHeadings", &NavigationCompass::markHeadings)
        .field("pixelsPerDegree", &NavigationCompass::pixelsPerDegree)
        .field("halfWidth", &NavigationCompass::halfWidth)
        .field("bearing", &NavigationCompass::bearing);
}

float NavigationCompass::Bearing(const Vec3& f) {
    // Looking straight up or down leaves no horizontal direction, so north is reported.
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;
    // With x as the first argument, +z gives 0 and +x gives 90; -x gives -90, which becomes 270.
    float b = glm::degrees(std::atan2(f.x, f.z));
    if (b < 0) b += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which is outside the range.
    return b >= 360.0f ? 0.0f : b;
}

float NavigationCompass::DeltaAngle(float a, float b) {
    // Takes the short way round: heading 10 against bearing 350 gives fmod(-160, 360) = -160, then
    // 200, then 20, so the mark sits 20 degrees to the right.
    float d = std::fmod(a - b + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

void NavigationCompass::Start() {
    if (!player)
        if (GameObject* p = GameObject::FindWithTag("Player")) player = p->transform();
}

void NavigationCompass::LateUpdate() {
    Transform* p = player.get();
    if (!p) return;
    bearing = Bearing(p->forward());
    const size_t n = std::min(marks.size(), markHeadings.size());
    for (size_t i = 0; i < n; ++i) {
        RectTransform* m = marks[i].get();
        if (!m) continue;
        const float x = DeltaAngle(markHeadings[i], bearing) * pixelsPerDegree;
        const bool visible = std::abs(x) <= halfWidth;
        if (m->gameObject()->activeSelf() != visible) m->gameObject()->SetActive(visible);
        m->anchoredPosition.x = x;
    }
    // 359.6 rounds to 360, and the modulo shows it as 000.
    const int whole = static_cast<int>(std::lround(bearing)) % 360;
    if (whole == shownBearing_) return;
    shownBearing_ = whole;
    if (Text* t = bearingText.get()) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%03d", whole);
        t->text.assign(buf);
    }
}
