#pragma once
// Pointer events (mouse, touches, the driver) for widgets and for 3D
// objects under the pointer. A component that wants them also derives from
// PointerHandler and overrides what it needs:
//
//   class Door : public Component, public PointerHandler {
//       void OnPointerClick(const PointerEvent& e) override { Open(); }
//   };
//
// UiSystem sends each event to the nearest object, from the one under the
// pointer up through its parents, that has an enabled handler; drags go to
// the nearest handler that WantsDrag().

#include "platform/engine/Math.h"

namespace rifle {

enum class PointerEventType { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Over };

struct PointerEvent {
    int pointerId = 0;           // UiSystem::kMousePointer, a touch id (0..), or kDriverPointer
    Vec2 position{0, 0};         // screen pixels, origin bottom-left
    Vec2 delta{0, 0};            // movement since the previous event of this kind (drags)
    Vec2 pressPosition{0, 0};    // where the press started
    bool dragging = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Released over the object it was pressed on, without a drag taking over.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Every frame the pointer stays over the object.
    virtual void OnPointerOver(const PointerEvent&) {}
    // Scroll views, sliders and joysticks take drags; buttons do not.
    virtual bool WantsDrag() const { return false; }
};

}  // namespace rifle
