/*
 * Fades an outline in and out on its object. The switches set only the wanted state and colour;
 * Update moves intensity_ towards it, and ShowOutline turns that share into the outline's alpha
 * and enabled flag.
 */
#include "platform/framework/Highlighter.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Outline.h"

namespace rifle {

RIFLEMAN_COMPONENT(Highlighter);

void Highlighter::Describe(TypeInfo<Highlighter>& t) {
    t.field("constantColor", &Highlighter::constantColor)
        .field("fadeTime", &Highlighter::fadeTime)
        .field("constantOn", &Highlighter::constantOn)
        .operation("ConstantOn", &Highlighter::ConstantOn)
        .operation("ConstantOnImmediate", &Highlighter::ConstantOnImmediate)
        .operation("ConstantOff", &Highlighter::ConstantOff);
}

void Highlighter::ConstantOn(Color c) {
    constantColor = c;
    constantOn = true;
}

void Highlighter::ConstantOnImmediate(Color c) {
    ConstantOn(c);
    intensity_ = 1.0f;
    ShowOutline();
}

// The colour stays, so the fade-out keeps it.
void Highlighter::ConstantOff() { constantOn = false; }

void Highlighter::OnDisable() {
    if (Outline* o = outline_.get()) o->SetEnabled(false);
}

void Highlighter::ShowOutline() {
    Outline* o = outline_.get();
    // An object that was not highlighted yet gets no Outline added just to hide it.
    if (!o && intensity_ <= 0) return;
    if (!o) {
        o = GetComponent<Outline>();
        if (!o) o = gameObject()->AddComponent<Outline>();
        outline_ = o;
    }
    // The outline fades in and out with the highlight's share.
    o->color = Color{constantColor.r, constantColor.g, constantColor.b, constantColor.a * intensity_};
    o->SetEnabled(intensity_ > 0);
}

void Highlighter::Update() {
    const float target = constantOn ? 1.0f : 0.0f;
    if (intensity_ == target) {
        if (intensity_ > 0) ShowOutline();  // a colour set since
        return;
    }
    // With fadeTime 0.25 a frame of 0.05 s moves 0.2, so a full fade takes about five frames.
    // Unscaled time keeps it running in a pause, and a fadeTime of 0 or less switches in one
    // update.
    const float step = fadeTime > 0 ? Time::unscaledDeltaTime / fadeTime : 1.0f;
    intensity_ = intensity_ < target ? std::min(target, intensity_ + step) : std::max(target, intensity_ - step);
    ShowOutline();
}

}  // namespace rifle
