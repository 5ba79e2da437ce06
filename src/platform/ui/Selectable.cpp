/*
 * Tracks hover and press flags from pointer events and turns them into a state, whose colour
 * ApplyTint writes to the target graphic. The changes to the flags made here are each followed by
 * ApplyTint, since the tint is pushed and not polled.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"

namespace rifle {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Otherwise turning it back on would show a press that began earlier.
    if (!on) pressed_ = false;
    ApplyTint();
}

SelectionState Selectable::state() const {
    // The order of the tests sets the priority: disabled beats pressed, which beats highlighted.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = graphic();
    if (!g || transition != SelectableTransition::ColorTint) return;
    switch (state()) {
        case SelectionState::Normal: g->tint = normalColor; break;
        case SelectionState::Highlighted: g->tint = highlightedColor; break;
        case SelectionState::Pressed: g->tint = pressedColor; break;
        case SelectionState::Disabled: g->tint = disabledColor; break;
    }
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    hovered_ = pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    // Hover is recorded even while not interactable, so switching it on under the pointer
    // highlights it at once.
    hovered_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    hovered_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

}  // namespace rifle
