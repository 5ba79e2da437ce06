#pragma once
// The outline highlight on a renderer: a constant outline in a colour,
// switched on with a fade-in or at once. It shows through the object's
// Outline (added when the object has none), whose colour's alpha follows
// the fade; switched off, the outline is switched off too.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/Outline.h"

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
    void OnDisable() override;

    static void Describe(TypeInfo<Highlighter>& t);

private:
    void ShowOutline();

    float intensity_ = 0;
    Ref<Outline> outline_;
};

}  // namespace rifle
