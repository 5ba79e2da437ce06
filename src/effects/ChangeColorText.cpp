/*
 * Sets the label's colour directly in the two pointer callbacks; an unset label is skipped.
 */
#include "effects/ChangeColorText.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ChangeColorText);

void ChangeColorText::OnPointerOver(const PointerEvent&) {
    if (Text* label = t.get()) label->color = Color{0, 0, 0, 1};
}

void ChangeColorText::OnPointerExit(const PointerEvent&) {
    if (Text* label = t.get()) label->color = Color{0.5f, 0.5f, 0.5f, 1};
}
