#pragma once
// Keyboard and controller navigation of the screens: one widget at a time
// holds the focus (drawn with a frame round it), the arrows or the stick
// move it to the nearest widget that way, and a press acts on it as a
// click would. Only widgets a player could click count: shown,
// interactable and topmost at their centre, so a panel over the page keeps
// the focus on itself. The focus is lost with its widget (a scene load, a
// panel hidden) and comes back on the next move or press.

#include <vector>

#include "platform/engine/Math.h"

namespace rifle {

class Selectable;

class UiNavigator {
public:
    // The widget in focus, or null.
    static Selectable* Focused();
    static void SetFocused(Selectable* s);
    // The buttons, toggles and sliders a player could click now.
    static std::vector<Selectable*> Candidates();
    // Moves the focus towards `dir` (screen space, y up) to the nearest
    // candidate that way; a focused slider takes left and right as a tenth
    // of its range. With no focus, focuses the first candidate (top, then
    // left). False when nothing changed.
    static bool Move(Vec2 dir);
    // Acts on the focused widget: a button's click, a toggle's flip. With
    // no focus, only focuses the first candidate. False when there is none.
    static bool Submit();
};

}  // namespace rifle
