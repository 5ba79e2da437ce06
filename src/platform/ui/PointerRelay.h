#pragma once
// Hands the pointer events a widget receives on to the handlers of other
// objects: the picture of a 3D model on a menu (an Image showing a camera's
// target texture) passes its presses and drags to the model it shows, so
// the model's own handler (the store gun's ObjectRotateController) turns it.
// Only active targets and enabled handlers get them.
//
//   {"type": "PointerRelay", "targets": ["/StoreStage/Guns"]}

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/PointerHandler.h"

namespace rifle {

class GameObject;

class PointerRelay : public Component, public PointerHandler {
public:
    std::vector<Ref<GameObject>> targets;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    bool WantsDrag() const override { return true; }

    static void Describe(TypeInfo<PointerRelay>& t);

private:
    template <class F>
    void Relay(F&& f);
};

}  // namespace rifle
