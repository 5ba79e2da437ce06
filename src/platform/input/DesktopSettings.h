#pragma once
// Settings the phone game never had, kept under saved-data keys of their
// own ("desktop.*"), so the game's own keys stay as they are:
//
//   desktop.fieldOfView       float  horizontal degrees at 16:9 (horizontal-plus: wider screens see more); 0 the scenes' own
//   desktop.mouseSensitivity  float  times the mouse motion, 0.05..5 in steps of 0.05 (1)
//   desktop.invertY           int    1: mouse and stick up look down (0)
//   desktop.windowMode        string "windowed", "borderless" or "fullscreen" ("windowed")
//   desktop.vsync             int    (1)
//   desktop.frameCap          int    frames a second, 0 none (0)
//   desktop.frameTime         int    1: the frame-time display at the top of the screen (F3 switches it) (0)
//   desktop.bind.ACTION       string the key for an action instead of the table's: ACTION is a button
//                                    ("Jump") or an axis direction ("Vertical+", "Horizontal-")
//   desktop.pad.ACTION        string the controller button for a button action instead of
//                                    assets/input/desktop.json's ("a", "leftshoulder", "dpup")
//
// Setters clamp, save at once and mark the settings changed, which the
// window client picks up between frames. A rebound key presses only its new
// action: it leaves whatever else the table gave it to. A button keeps its
// mouse buttons; an axis direction keeps its other keys (the arrows).

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace rifle {

class InputSystem;

class DesktopSettings {
public:
    static constexpr float kSensitivityStep = 0.05f;

    float fieldOfView = 0;
    float mouseSensitivity = 1;
    bool invertY = false;
    std::string windowMode = "windowed";
    bool vsync = true;
    int frameCap = 0;
    bool showFrameTime = false;
    std::map<std::string, std::string> bindings;  // action -> key
    std::map<std::string, std::string> padBindings;  // button action -> controller button

    static DesktopSettings Load();
    void Save() const;

    // The one the running engine plays with (the settings panel changes
    // it, the window client applies it), loaded from saved data the first
    // time each engine asks.
    static DesktopSettings& Current();

    void SetFieldOfView(float horizontalDegrees);
    void SetMouseSensitivity(float k);
    void SetInvertY(bool on);
    void SetWindowMode(const std::string& mode);
    void SetVSync(bool on);
    void SetFrameCap(int fps);
    void SetShowFrameTime(bool on);
    // False (nothing changes) for an unknown action or an empty key.
    bool Rebind(const std::string& action, const std::string& key);
    // False (nothing changes) for an action that is not a button of the
    // table or a name that is not a controller button. One controller
    // button, one action: another action rebound to it goes back to its own.
    bool RebindPad(const std::string& action, const std::string& padButton);
    // Forgets the rebound keys and controller buttons.
    void ResetBindings();
    static bool IsPadButton(std::string_view name);
    // The key an action answers to now: its rebound key, else the table's
    // first keyboard key still its own; empty when it has none.
    std::string KeyFor(const std::string& action) const;
    // The controller button a button action answers to now (rebound, else
    // assets/input/desktop.json's, a trigger included); empty when none.
    std::string PadFor(const std::string& action) const;

    // Applies the bindings to the input system (the table's keys, with the
    // rebound buttons' keys replaced).
    void Apply() const;
    bool TakeChanges();

    void FeedKey(InputSystem& input, std::string_view key, bool down) const;
    // Mouse motion after sensitivity and invert Y.
    Vec2 MouseMotion(Vec2 motion) const;
    // How much wider than the scenes' own vertical field of view (60 at
    // 16:9) the cameras see; 1 without a setting.
    float FieldOfViewScale() const;

    static std::string Lower(std::string_view s);

private:
    bool changed_ = false;
};

}  // namespace rifle
