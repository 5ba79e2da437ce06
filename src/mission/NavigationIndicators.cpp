/*
 * Hands out a fixed pool of markers afresh each late update to the objectives that need one. Start
 * builds the pool, whose size also caps how many objectives are tracked; LateUpdate looks up
 * objectives and camera at intervals, runs each projected point through Place and hides the
 * markers left over. A marker belongs to no particular objective, so its position, rotation and
 * colour are written on every use.
 */
#include "mission/NavigationIndicators.h"

#include <algorithm>
#include <cmath>

#include "mission/NavigationObjective.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

using namespace rifle;

RIFLEMAN_COMPONENT(NavigationIndicators);

void NavigationIndicators::Describe(TypeInfo<NavigationIndicators>& t) {
    t.field("indicatorTemplate", &NavigationIndicators::indicatorTemplate)
        .field("maxIndicators", &NavigationIndicators::maxIndicators)
        .field("margin", &NavigationIndicators::margin)
        .field("refreshInterval", &NavigationIndicators::refreshInterval)
        .field("offScreen", &NavigationIndicators::offScreen);
}

void NavigationIndicators::Start() {
    maxIndicators = std::clamp(maxIndicators, 0, 64);
    if (!indicatorTemplate) return;
    for (int i = 0; i < maxIndicators; ++i) {
        GameObject* m = Instantiate(indicatorTemplate, transform());
        RectTransform* rt = m ? m->GetComponent<RectTransform>() : nullptr;
        if (!rt) {
            Log::Error("NavigationIndicators on " + ObjectPath(gameObject()) + ": indicatorTemplate has no RectTransform");
            if (m) Destroy(m);
            break;
        }
        // With both anchors at the bottom left corner, anchoredPosition counts from the same
        // origin as the pixels Place returns.
        rt->anchorMin = rt->anchorMax = Vec2(0, 0);
        m->SetActive(false);
        pool_.push_back(rt);
    }
    objectives_.reserve(pool_.size());
}

bool NavigationIndicators::Place(const Vec3& vp, Vec2 screen, float margin, Vec2& out, float& angle) {
    const bool inView = vp.z > 0 && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1;
    if (inView) {
        out = Vec2(vp.x, vp.y) * screen;
        angle = 180.0f;  // pointing down at it
        return true;
    }
    // Direction from the screen centre; behind the camera the projection
    // mirrors, so turn it back round.
    Vec2 d = Vec2(vp.x - 0.5f, vp.y - 0.5f) * screen;
    if (vp.z <= 0) d = -d;
    // A point exactly behind the camera gives no direction, so its arrow goes to the bottom edge.
    if (glm::length(d) < 1e-4f) d = Vec2(0, -1);
    const Vec2 half = screen * 0.5f - Vec2(margin);
    // The smaller ratio belongs to the edge the ray meets first. For 1920 by 1080 and margin 40,
    // half is (920, 500); viewport point (1.5, 1.0) gives d (1920, 540) and ratios 0.479 and
    // 0.926, so the arrow lands at about (1880, 799). A margin that uses up half the screen gives
    // scale 0, which is the centre.
    const float scale = std::min(half.x > 0 ? half.x / std::max(std::abs(d.x), 1e-6f) : 0.0f,
                                 half.y > 0 ? half.y / std::max(std::abs(d.y), 1e-6f) : 0.0f);
    out = screen * 0.5f + d * scale;
    angle = glm::degrees(std::atan2(d.x, d.y));
    return false;
}

void NavigationIndicators::LateUpdate() {
    if (Time::time >= nextRefresh_) {
        objectives_.clear();
        if (const TypeDesc* t = TypeRegistry::Of<NavigationObjective>())
            for (Component* c : FindObjectsOfType(*t)) {
                if (objectives_.size() >= pool_.size()) break;
                objectives_.push_back(c);
            }
        camera_ = Camera::main();
        if (!camera_) {
            const auto cams = Camera::allCameras();
            if (!cams.empty()) camera_ = cams.back();
        }
        nextRefresh_ = static_cast<float>(Time::time) + std::max(refreshInterval, 0.05f);
    }
    offScreen = 0;
    const Camera* cam = camera_.get();
    // The camera can be switched off between look-ups; with none, no marker is used and the last
    // loop hides them all.
    if (cam && !cam->isActiveAndEnabled()) cam = nullptr;
    const RectTransform* self = GetComponent<RectTransform>();
    const Vec2 scale = self ? self->ScreenScale() : Vec2(1, 1);
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    size_t used = 0;
    for (const auto& ref : objectives_) {
        const auto* o = static_cast<const NavigationObjective*>(ref.get());
        // An objective may be destroyed or deactivated since the last look-up, so each one is
        // checked again every frame.
        if (!cam || !o || !o->gameObject()->activeInHierarchy()) continue;
        Vec2 at;
        float angle = 0;
        const bool inView = Place(cam->WorldToViewportPoint(o->transform()->position()), screen, margin, at, angle);
        if (!inView && !o->showOffScreen) continue;
        // objectives_ never holds more entries than pool_, so this index stays in range. A marker
        // is taken only after the skips above, which keeps the used ones at the front.
        RectTransform* m = pool_[used++].get();
        if (!m) continue;
        if (!m->gameObject()->activeSelf()) m->gameObject()->SetActive(true);
        // Converts screen pixels to the rect's own units: 1880 pixels at a scale of 2 become 940.
        m->anchoredPosition = Vec2(at.x / std::max(scale.x, 1e-6f), at.y / std::max(scale.y, 1e-6f));
        // Place measures clockwise, while a positive turn about the forward axis runs the other
        // way, hence the minus.
        m->transform()->SetLocalRotation(QuatAngleAxis(-angle, kVecForward));
        if (auto* g = m->GetComponent<Graphic>()) g->color = o->color;
        offScreen += inView ? 0 : 1;
    }
    for (size_t i = used; i < pool_.size(); ++i)
        if (RectTransform* m = pool_[i].get(); m && m->gameObject()->activeSelf()) m->gameObject()->SetActive(false);
}
