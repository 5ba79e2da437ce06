/*
 * Sets one list of objects active and another inactive; an object in both lists ends up hidden.
 */
#include "menus/PanelSwitch.h"

#include "menus/MenuUtil.h"

using namespace rifle;

RIFLEMAN_COMPONENT(PanelSwitch);

void PanelSwitch::Describe(TypeInfo<PanelSwitch>& t) {
    t.field("show", &PanelSwitch::show).field("hide", &PanelSwitch::hide).operation("Switch", &PanelSwitch::Switch);
}

void PanelSwitch::Switch() {
    for (auto& g : show) menus::SetShown(g, true);
    for (auto& g : hide) menus::SetShown(g, false);
}
