#pragma once
// What keyboard, mouse and game controller do on the desktop beyond the
// binding table (assets/input/desktop.json): keys that press screen
// buttons (Esc the mission's pause button, T the thermal button), the
// controller's buttons, triggers and look stick, and the pause on losing
// focus. Device-neutral: the window client passes key and controller names
// as the binding table spells them ("escape", "a", "righttrigger").
//
// While no on-screen control set is up, or the game is paused, the keys
// and controller buttons of "navigate" and "padNavigate" move the screens'
// focus (UiNavigator) and press the widget in it instead; the controller's
// back button goes to the Esc list, so one key map serves Esc (and Start)
// as pause in a mission and as back on every panel.
//
// A screen button is pressed only when a player could press it: shown,
// enabled, interactable and not covered by another widget at its centre. So Esc never undoes what a panel's own stop
// did (the near-death and grenade offers, game over, the objective panel,
// the last-kill slow motion): those hide the pause button or leave it
// unpressable.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Value.h"

namespace rifle {

class Button;
class InputSystem;

class DesktopControls {
public:
    static constexpr const char* kPath = "input/desktop.json";  // under assets/

    bool Load(const Json& doc, const std::string& label, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // A key went down: closes an open dropdown list if it is one of the
    // closeLists keys (Esc), else moves the focus or presses the focused
    // widget while navigating, else presses its screen button if a player
    // could. The path of the dropdown closed or button pressed or focused,
    // or empty.
    std::string KeyPressed(std::string_view key) const;
    // True while the screens take navigation: no on-screen control set is
    // up, or the game is paused (time scale 0).
    static bool Navigating();
    // Whether the key moves the screens' focus now: the window client does
    // not keep such a key from the game (only a key that pressed a button).
    bool MovesFocus(std::string_view key) const {
        auto nav = navKeys_.find(key);
        return nav != navKeys_.end() && nav->second != "press" && Navigating();
    }
    // The window lost focus.
    std::string FocusLost() const;

    // A controller button changed; routed to its named button (or key:
    // then the path of the screen button it pressed, or empty).
    std::string PadButton(InputSystem& input, std::string_view button, bool held) const;
    // A controller axis moved, as SDL reports it (-1..1 with down positive;
    // triggers 0..1). Sticks and triggers
    // go to the binding table's controller axes, the look stick to mouse
    // motion per frame (LookMotion), triggers past half way to buttons.
    void PadAxis(InputSystem& input, std::string_view axis, float value);
    // Mouse-like motion of the look stick for a frame of `dt` seconds.
    Vec2 LookMotion(float dt) const;

    // The desktop settings' rebound controller buttons (action -> button)
    // over the table's: a rebound button does only its new action, and
    // the action leaves the button the table gave it.
    void ApplyPadBindings(const std::map<std::string, std::string>& actionToButton);
    // The controller button an action answers to now, or empty.
    std::string PadFor(std::string_view action) const;
    // While a settings page waits for a controller button to bind, the next
    // one pressed is only heard (TakeHeardPad), and keys press no screen
    // button either.
    static void SetListening(bool on);
    static bool Listening();
    static std::string TakeHeardPad();
    // The key whose press is being handed to the screens right now (empty
    // outside KeyPressed): a settings page that starts listening on it
    // knows not to take that same press as the new key.
    static std::string_view KeyBeingPressed();

    // The first button of that name a player could press (shown,
    // interactable, topmost at its centre), or null.
    static Button* PressableButton(std::string_view name);

private:
    bool Navigate(std::string_view action) const;

    std::map<std::string, std::vector<std::string>, std::less<>> uiKeys_;
    std::map<std::string, std::string, std::less<>> navKeys_;  // key -> up, down, left, right or press
    std::map<std::string, std::string, std::less<>> padNav_;   // pad button -> the same, or key:NAME
    int navStickX_ = 0, navStickY_ = 0;
    std::vector<std::string> focusButtons_;
    std::vector<std::string> closeLists_;
    std::map<std::string, std::string, std::less<>> pad_;
    std::map<std::string, std::string, std::less<>> padTable_;  // pad_ as the file gives it
    std::map<std::string, std::string, std::less<>> triggers_;
    std::string lookX_ = "rightx", lookY_ = "righty";
    float lookDead_ = 0.15f, lookSpeed_ = 900.0f;
    Vec2 look_{0, 0};
    std::map<std::string, bool, std::less<>> triggerHeld_;
};

}  // namespace rifle
