#pragma once
// A group of on-screen controls (a phone layout: move stick, fire, jump...).
// It is active while its object is active in the hierarchy and the
// component is enabled; then its joysticks' axes and its buttons take over
// those names in TouchInput. Showing a layout is setting its object active.
//
// While touch is not the device in use (InputSystem::touchInUse: a
// keyboard, mouse or controller on the desktop) the set stays active but
// its widgets are neither drawn nor hit: their graphics are switched off
// until the screen is touched again.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class ControlSet : public Component {
public:
    std::string setName;  // "name" in scene files

    bool IsActive() const { return isActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool shown() const { return hidden_.empty(); }

    static void Describe(TypeInfo<ControlSet>& t);

private:
    void Show(bool on);
    std::vector<Ref<Component>> hidden_;  // the graphics this set switched off
};

}  // namespace rifle
