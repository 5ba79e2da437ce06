#pragma once
// One pressable thing: a key, a mouse button, a named button fed directly,
// a touch button. Presses and releases arrive between frames; Sample(), once
// at the start of each frame, turns them into that frame's held/down/up.
//
// Timing: a press is "down" (and held) in exactly the next frame. A press
// and release between the same two frames is not lost: down and held in the
// next frame, up in the one after. Repress() on a held button gives up in
// the next frame and down again in the one after (the driver fires twice
// without an explicit release).

namespace rifle {

class ButtonState {
public:
    void Press() {
        if (!raw_) latched_ = true;
        raw_ = true;
    }
    void Release() { raw_ = false; }
    void Set(bool held) { held ? Press() : Release(); }
    void Repress() {
        if (raw_) repress_ = true;
        else Press();
    }

    // Latched sources: once per frame.
    void Sample();
    // Derived buttons (any of several keys): plain edges of `heldNow`.
    void Follow(bool heldNow) {
        down_ = heldNow && !held_;
        up_ = !heldNow && held_;
        held_ = heldNow;
    }
    void Reset() { *this = ButtonState(); }

    bool held() const { return held_; }
    bool down() const { return down_; }
    bool up() const { return up_; }
    bool raw() const { return raw_; }

private:
    bool raw_ = false;      // as the platform reports it right now
    bool latched_ = false;  // pressed since the last sample
    bool releaseNext_ = false;
    bool repress_ = false;
    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
};

}  // namespace rifle
