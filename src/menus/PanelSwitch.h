#pragma once
// A button's plain screen change: shows some screen objects and hides
// others (the level selection's briefing button opens the objective screen
// this way).

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class PanelSwitch : public rifle::Component {
public:
    std::vector<rifle::Ref<rifle::GameObject>> show;
    std::vector<rifle::Ref<rifle::GameObject>> hide;

    // Shows first, then hides, so a switch may hide its own screen.
    void Switch();

    static void Describe(rifle::TypeInfo<PanelSwitch>& t);
};
