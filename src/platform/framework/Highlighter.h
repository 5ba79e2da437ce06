#pragma once
// The outline highlight on a renderer: a constant outline in a colour,
// switched on with a fade-in or at once. The renderer draws the outline of
// objects whose highlighter is on.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Highlighter : public Component {
public:
    Color constantColor{0, 1, 1, 1};
    float fadeTime = 0.25f;
    bool constantOn = false;

    void ConstantOn(Color c);            // fades in
    void ConstantOnImmediate(Color c);   // no fade
    void ConstantOff();
    // 0..1: how much of the outline shows now.
    float intensity() const { return intensity_; }

    void Update() override;

    static void Describe(TypeInfo<Highlighter>& t);

private:
    float intensity_ = 0;
};

}  // namespace rifle
