#pragma once
// A C4 point: while the player stands in its volume (and is not already
// arming a charge) the point's C4 button shows and the point becomes the
// one a charge would blow up; leaving hides the button.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class TargetPlace : public rifle::Component {
public:
    rifle::Ref<rifle::GameObject> C4Button;
    int id = 1;  // index into the mission controller's C4 point and wall lists

    void OnTriggerStay(rifle::GameObject* other) override;
    void OnTriggerExit(rifle::GameObject* other) override;

    static void Describe(rifle::TypeInfo<TargetPlace>& t);
};
