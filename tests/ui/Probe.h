#pragma once
// A target for widget events bound in scene files or added as listeners:
// remembers what it was called with. Also a pointer handler that logs the
// events it gets.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/PointerHandler.h"

class Probe : public rifle::Component, public rifle::PointerHandler {
public:
    std::vector<std::string> calls;    // "Named:btnPlay", "Value:0.5"...
    std::vector<std::string> pointer;  // "Down", "Drag 3,0"...
    bool wantsDrag = false;

    void Named(std::string s) { calls.push_back("Named:" + s); }
    void Value(rifle::Json v) { calls.push_back("Value:" + v.dump()); }

    void OnPointerEnter(const rifle::PointerEvent&) override { pointer.push_back("Enter"); }
    void OnPointerExit(const rifle::PointerEvent&) override { pointer.push_back("Exit"); }
    void OnPointerDown(const rifle::PointerEvent&) override { pointer.push_back("Down"); }
    void OnPointerUp(const rifle::PointerEvent&) override { pointer.push_back("Up"); }
    void OnPointerClick(const rifle::PointerEvent&) override { pointer.push_back("Click"); }
    void OnBeginDrag(const rifle::PointerEvent&) override { pointer.push_back("BeginDrag"); }
    void OnDrag(const rifle::PointerEvent& e) override {
        pointer.push_back("Drag " + std::to_string(static_cast<int>(e.delta.x)) + "," + std::to_string(static_cast<int>(e.delta.y)));
    }
    void OnEndDrag(const rifle::PointerEvent&) override { pointer.push_back("EndDrag"); }
    bool WantsDrag() const override { return wantsDrag; }

    static void Describe(rifle::TypeInfo<Probe>& t) {
        t.field("wantsDrag", &Probe::wantsDrag).operation("Named", &Probe::Named).operation("Value", &Probe::Value);
    }
};
