#pragma once
// Keyboard, mouse, touches and controller axes, turned into named buttons
// and axes through the binding table in assets/input/bindings.json (of the
// content folder; one without it uses the source tree's).
//
// The platform (the window client from SDL events, the driver) feeds raw
// state between frames with the Set* calls; BeginFrame samples it once per
// frame (after UiSystem has dispatched pointer events, before any Update),
// so every read within a frame agrees. Edge timing: see ButtonState.h.
//
// Axes: keys move the value towards -1/0/1 at `sensitivity` per second and
// fall back at `gravity` (snap: jump to 0 on reversing); mouse axes are the
// frame's motion in pixels times `sensitivity`; values set directly
// (SetAxis, the driver) or from a controller stick are used as they are,
// outside the dead zone. The largest in magnitude wins.
//
// Fed values are held to what a device can send: an axis set directly to
// at most kMaxAxisValue in magnitude, a controller axis to -1..1, mouse
// motion in a frame and pointer positions to UiSystem::kMaxPointerPixels;
// a value that is not a finite number counts as 0. So no input, however
// large, makes the angles and positions built from it overflow.

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Value.h"
#include "platform/input/ButtonState.h"

namespace rifle {

class ControlSet;
class TouchButton;
class TouchJoystick;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    Vec2 deltaPosition{0, 0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Key names compare without case ("Left Ctrl" is "left ctrl").
struct KeyNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

class InputSystem : public EngineSystem {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr float kMaxAxisValue = 10000.0f;
    static constexpr const char* kBindingsPath = "input/bindings.json";  // under assets/

    InputSystem();
    ~InputSystem() override;

    int Order() const override { return -10; }
    void BeginFrame() override;

    // ---- feeding (between frames) ----
    // Key names as in the binding table: "a", "space", "left ctrl", "up",
    // "mouse 0" (SetMouseButton feeds those), "return", "escape", "tab"...
    void SetKey(std::string_view key, bool held);
    // A named button pressed directly, on top of its keys.
    void SetButton(std::string_view name, bool held);
    void RepressButton(std::string_view name);
    // Held until changed; 0 gives the axis back to its keys.
    void SetAxis(std::string_view name, float value);
    // Controller sticks and triggers, by the "controller" name in the table
    // ("leftx", "lefty", "righttrigger"...); right and up positive.
    void SetControllerAxis(std::string_view control, float value);
    // Screen pixels, origin bottom-left. Also moves the UI pointer.
    void SetMousePosition(Vec2 position);
    // Relative motion (a captured mouse) without moving the cursor.
    void AddMouseMotion(Vec2 delta);
    void SetMouseButton(int button, bool held);
    void AddMouseScroll(Vec2 delta);
    // Touch ids 0..9. Also drives the UI pointer of that touch.
    void SetTouch(int id, Vec2 position, bool down);
    // Lets go of everything (the window lost focus).
    void ReleaseAll();
    // The key's press (held now or arriving before the next frame) goes
    // nowhere: the key reads as up until it is released and pressed again.
    // A key that pressed a screen button, and a mouse button whose press a
    // widget took, never also fire, aim or jump.
    void SwallowKey(std::string_view key);
    // The window client's mouse. Free: a cursor over the screens, whose
    // travel is no look and whose left button presses widgets. Captured:
    // relative motion looks and no button reaches a widget. Until the
    // first call both work at once (the driver, tests).
    void SetMouseCaptured(bool captured);
    // The device in use, as the window client sees it: touch or the rest
    // (keyboard, mouse, controller). The on-screen controls show only while
    // touch is in use; until the first call it always counts as in use.
    void SetTouchInUse(bool touch) { touchInUse_ = touch; }
    bool touchInUse() const { return touchInUse_; }
    bool mouseCaptured() const { return mouseMode_ == MouseMode::Captured; }

    // ---- the binding table ----
    bool LoadBindings(const Json& doc, const std::string& label, std::string& error);
    bool LoadBindingsFile(const std::string& path, std::string& error);
    bool HasButton(std::string_view name) const { return buttonIndex_.count(name) != 0; }
    bool HasAxis(std::string_view name) const { return axisIndex_.count(name) != 0; }
    std::vector<std::string> ButtonNames() const;
    std::vector<std::string> AxisNames() const;

    // ---- this frame's state (Input forwards here) ----
    // Unknown names log one error each and read as not pressed / 0.
    const ButtonState* FindButton(std::string_view name) const;
    const ButtonState* FindKey(std::string_view key) const;
    float Axis(std::string_view name, bool raw) const;
    bool MouseButton(int button, int what) const;  // what: 0 held, 1 down, 2 up
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseScrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool anyKey() const;
    bool anyKeyDown() const;
    // The first keyboard key (not a mouse button) that went down this frame,
    // as the binding table spells it; empty when none did. For "press a key".
    std::string_view keyDown() const;

    // ---- the on-screen control pack ----
    void Add(ControlSet* s);
    void Remove(ControlSet* s);
    void Add(TouchButton* b);
    void Remove(TouchButton* b);
    void Add(TouchJoystick* j);
    void Remove(TouchJoystick* j);
    const std::vector<ControlSet*>& controlSets() const { return controlSets_; }
    const std::vector<TouchButton*>& touchButtons() const { return touchButtons_; }
    const std::vector<TouchJoystick*>& joysticks() const { return joysticks_; }

private:
    struct KeyEntry {
        std::string name;
        ButtonState state;  // as fed
        ButtonState seen;   // as read: blank while swallowed
        bool swallowed = false;
    };
    enum class MouseMode { Both, Free, Captured };
    struct ButtonEntry {
        std::string name;
        std::vector<int> keys;
        ButtonState direct;
        ButtonState state;
    };
    struct AxisEntry {
        std::string name;
        std::vector<int> positive;
        std::vector<int> negative;
        int mouse = -1;  // 0 x, 1 y, 2 wheel
        std::string controller;
        float gravity = 3.0f;
        float sensitivity = 3.0f;
        float dead = 0.001f;
        bool snap = true;
        bool invert = false;
        float direct = 0;
        float fromController = 0;
        float keys = 0;  // smoothed key value
        float value = 0;
        float raw = 0;
    };
    struct RawTouch {
        ButtonState state;
        Vec2 position{0, 0};
        Vec2 sampled{0, 0};
    };

    int KeyIndex(std::string_view key);
    ButtonEntry* ButtonNamed(std::string_view name);
    void SampleAxis(AxisEntry& a, float dt);

    std::vector<KeyEntry> keys_;
    std::map<std::string, int, KeyNameLess> keyIndex_;
    std::vector<ButtonEntry> buttons_;
    std::map<std::string, int, std::less<>> buttonIndex_;
    std::vector<AxisEntry> axes_;
    std::map<std::string, int, std::less<>> axisIndex_;
    std::array<int, 3> mouseKeys_{};
    MouseMode mouseMode_ = MouseMode::Both;
    bool touchInUse_ = true;
    Vec2 rawMouse_{0, 0};
    Vec2 mousePosition_{0, 0};
    Vec2 motion_{0, 0};
    Vec2 frameMotion_{0, 0};
    Vec2 rawScroll_{0, 0};
    Vec2 scroll_{0, 0};
    std::array<RawTouch, kMaxTouches> rawTouches_{};
    std::vector<Touch> touches_;
    mutable std::set<std::string, std::less<>> reported_;
    mutable std::set<std::string, std::less<>> reportedAxes_;
    std::vector<ControlSet*> controlSets_;
    std::vector<TouchButton*> touchButtons_;
    std::vector<TouchJoystick*> joysticks_;
};

}  // namespace rifle
