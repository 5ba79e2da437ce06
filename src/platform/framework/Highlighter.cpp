/*
 * Fades the outline's strength towards on or off. The switch methods set constantOn, Update moves
 * intensity_ to match, and ConstantOnImmediate skips the fade by setting it to 1 itself.
 */
#include "platform/framework/Highlighter.h"

#include <algorithm>

#include "platform/engine/Time.h"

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
}

void Highlighter::ConstantOff() { constantOn = false; }

void Highlighter::Update() {
    const float target = constantOn ? 1.0f : 0.0f;
    if (intensity_ == target) return;
    // Unscaled time keeps the fade going in a slowed game. Frames of 0.05 s with a fadeTime of
    // 0.25 move it by 0.2 each; a fadeTime of 0 goes all the way in one frame.
    const float step = fadeTime > 0 ? Time::unscaledDeltaTime / fadeTime : 1.0f;
    intensity_ = intensity_ < target ? std::min(target, intensity_ + step) : std::max(target, intensity_ - step);
}

}  // namespace rifle
