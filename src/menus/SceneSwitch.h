#pragma once
// The splash scene's timed switch to the menu (build index 1). With
// isClearPrefrence set, every start of the splash erases all saved data.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class SceneSwitch : public rifle::Component {
public:
    int time = 2;  // whole seconds before the switch
    bool isClearPrefrence = false;

    void Start() override;
    void Switch();

    static void Describe(rifle::TypeInfo<SceneSwitch>& t);
};
