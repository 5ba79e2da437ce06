#pragma once
// Lets a scene binding show or hide the object it sits on, even while that
// object is hidden: a button that starts something kept switched off until
// then (the mission clock under the objective panel's start button).
//
//   "onClick": [{"target": "/MissionClock", "component": "ActiveSwitch",
//                "operation": "SetActive", "arg": true}]

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class ActiveSwitch : public Component {
public:
    void SetActive(bool on);

    static void Describe(TypeInfo<ActiveSwitch>& t);
};

}  // namespace rifle
