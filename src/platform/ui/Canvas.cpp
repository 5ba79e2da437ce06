/*
 * Works out how many screen pixels one canvas unit covers, and derives from it the canvas size and
 * the frame its children lay out in. Nothing is cached, so each call follows the current screen
 * size. Enabling adds the canvas to the UiSystem and disabling takes it out.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace rifle {

RIFLEMAN_COMPONENT(Canvas);

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.field("sortOrder", &Canvas::sortOrder)
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor);
}

float Canvas::screenScale() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width() <= 0 || Screen::height() <= 0) return 1.0f;
    // Blend in log space so that matching halfway between a screen twice as
    // wide and one half as tall gives 1, not 1.25.
    float logW = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    float m = Clamp01(matchWidthOrHeight);
    // A 1920x1080 screen over a 1280x720 reference makes both logs log2(1.5), so any match value
    // gives 1.5.
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::size() const {
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / screenScale();
}

UiFrame Canvas::RootFrame() const {
    float s = screenScale();
    return UiFrame{UiRect{{0, 0}, size()}, {0, 0}, {s, s}};
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Keeps climbing past the first canvas found, so the outermost one wins; a canvas with none above
// it returns itself.
Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>()) top = c;
    return top;
}

void Canvas::OnEnable() {
    if (UiSystem* ui = GetSystem<UiSystem>()) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = GetSystem<UiSystem>()) ui->RemoveCanvas(this);
}

}  // namespace rifle
