#pragma once
// A group of on-screen controls (a phone layout: move stick, fire, jump...).
// It is active while its object is active in the hierarchy and the
// component is enabled; then its joysticks' axes and its buttons take over
// those names in TouchInput. Showing a layout is setting its object active.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class ControlSet : public Component {
public:
    std::string setName;  // "name" in scene files

    bool IsActive() const { return isActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<ControlSet>& t);
};

}  // namespace rifle
