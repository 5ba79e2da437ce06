/*
 * Gives game code a static front to the engine's InputSystem: every read fetches the system
 * through GetSystem and forwards to it, holding no state here. Button and key reads go through a
 * ButtonState pointer, while axes, mouse and touches come straight from the system. Without a
 * system they read as not pressed, zero or a default Touch, so callers need no check of their own.
 */
#include "platform/input/Input.h"

namespace rifle {

RIFLEMAN_CLASS(Input);

namespace {

// Null both without a system and for a name the table lacks. The pointer leads into a list that
// can grow or be replaced, so it is used at once and not kept.
const ButtonState* ButtonOf(std::string_view name) {
    InputSystem* s = GetSystem<InputSystem>();
    return s ? s->FindButton(name) : nullptr;
}

// Unlike a button name, an unknown key name logs nothing and just reads as not pressed.
const ButtonState* KeyOf(std::string_view key) {
    InputSystem* s = GetSystem<InputSystem>();
    return s ? s->FindKey(key) : nullptr;
}

// Registered forms (the driver's "call" on class Input).
bool ButtonByName(std::string name) { return Input::GetButton(name); }
bool ButtonDownByName(std::string name) { return Input::GetButtonDown(name); }
bool ButtonUpByName(std::string name) { return Input::GetButtonUp(name); }
float AxisByName(std::string name) { return Input::GetAxis(name); }
float AxisRawByName(std::string name) { return Input::GetAxisRaw(name); }
bool KeyByName(std::string key) { return Input::GetKey(key); }

}  // namespace

// Only these six reads can be called by name; a new one needs a wrapper taking std::string above.
void Input::Describe(TypeInfo<Input>& t) {
    t.staticOperation("GetButton", &ButtonByName)
        .staticOperation("GetButtonDown", &ButtonDownByName)
        .staticOperation("GetButtonUp", &ButtonUpByName)
        .staticOperation("GetAxis", &AxisByName)
        .staticOperation("GetAxisRaw", &AxisRawByName)
        .staticOperation("GetKey", &KeyByName);
}

bool Input::GetButton(std::string_view name) {
    const ButtonState* b = ButtonOf(name);
    return b && b->held();
}

bool Input::GetButtonDown(std::string_view name) {
    const ButtonState* b = ButtonOf(name);
    return b && b->down();
}

bool Input::GetButtonUp(std::string_view name) {
    const ButtonState* b = ButtonOf(name);
    return b && b->up();
}

float Input::GetAxis(std::string_view name) {
    InputSystem* s = GetSystem<InputSystem>();
    return s ? s->Axis(name, false) : 0.0f;
}

// Skips the key ramp: a key just pressed gives 1 here at once, while GetAxis climbs towards it.
float Input::GetAxisRaw(std::string_view name) {
    InputSystem* s = GetSystem<InputSystem>();
    return s ? s->Axis(name, true) : 0.0f;
}

bool Input::GetKey(std::string_view key) {
    const ButtonState* k = KeyOf(key);
    return k && k->held();
}

bool Input::GetKeyDown(std::string_view key) {
    const ButtonState* k = KeyOf(key);
    return k && k->down();
}

bool Input::GetKeyUp(std::string_view key) {
    const ButtonState* k = KeyOf(key);
    return k && k->up();
}

bool Input::anyKey() {
    InputSystem* s = GetSystem<InputSystem>();
    return s && s->anyKey();
}

bool Input::anyKeyDown() {
    InputSystem* s = GetSystem<InputSystem>();
    return s && s->anyKeyDown();
}

Vec2 Input::mousePosition() {
    InputSystem* s = GetSystem<InputSystem>();
    return s ? s->mousePosition() : Vec2(0, 0);
}

Vec2 Input::mouseScrollDelta() {
    InputSystem* s = GetSystem<InputSystem>();
    return s ? s->mouseScrollDelta() : Vec2(0, 0);
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = GetSystem<InputSystem>();
    return s && s->MouseButton(button, 0);
}

bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = GetSystem<InputSystem>();
    return s && s->MouseButton(button, 1);
}

bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = GetSystem<InputSystem>();
    return s && s->MouseButton(button, 2);
}

int Input::touchCount() {
    InputSystem* s = GetSystem<InputSystem>();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* s = GetSystem<InputSystem>();
    // The index is a place in this frame's list, not a finger id: with fingers 0 and 3 down, index
    // 1 is finger 3. The default Touch has phase Began, so check touchCount first.
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return Touch{};
    return s->touches()[static_cast<size_t>(index)];
}

}  // namespace rifle
