#pragma once
// Base of the widgets a player presses: the interactable flag and the
// colour tint of the target graphic per state (normal, highlighted under
// the pointer, pressed, disabled). A widget takes input only while it is
// interactable, enabled and active.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/NamedEnum.h"
#include "platform/ui/PointerHandler.h"

namespace rifle {

enum class SelectableTransition { None, ColorTint };
RIFLEMAN_ENUM_NAMES(SelectableTransition, "None", "ColorTint");

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
public:
    Ref<Graphic> targetGraphic;  // empty: the Graphic on this object, if any
    SelectableTransition transition = SelectableTransition::ColorTint;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    SelectionState state() const;
    Graphic* graphic() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void ApplyTint();

    template <class T>
    static void DescribeSelectable(TypeInfo<T>& t) {
        t.template property<bool>("interactable", &T::interactable, &T::SetInteractable)
            .template field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
            .template field<SelectableTransition>("transition", &T::transition)
            .template field<Color>("normalColor", &T::normalColor)
            .template field<Color>("highlightedColor", &T::highlightedColor)
            .template field<Color>("pressedColor", &T::pressedColor)
            .template field<Color>("disabledColor", &T::disabledColor);
    }

private:
    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace rifle
