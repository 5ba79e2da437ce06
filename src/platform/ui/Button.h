#pragma once
// A push button: onClick runs when a press is released over it (or Press
// is called) while it is interactable. Scene files bind onClick to
// operations; "$name" passes the button's object name:
//
//   {"type": "Button", "onClick": [{"target": "/Mission", "component": "GamePlay",
//                                   "operation": "BtnClick", "arg": "$name"}]}

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace rifle {

class Button : public Selectable {
public:
    Event onClick;

    // Clicks as a player would; false (and nothing runs) when the button
    // cannot be clicked now.
    bool Press();

    void OnPointerClick(const PointerEvent& e) override;

    static void Describe(TypeInfo<Button>& t);
};

}  // namespace rifle
