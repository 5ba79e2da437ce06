#pragma once
// A label that answers the pointer over its object's collider: black in
// every frame the pointer is over it, grey (0.5, 0.5, 0.5) once it leaves.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"

class ChangeColorText : public rifle::Component, public rifle::PointerHandler {
public:
    rifle::Ref<rifle::Text> t;

    void OnPointerOver(const rifle::PointerEvent& e) override;
    void OnPointerExit(const rifle::PointerEvent& e) override;

    static void Describe(rifle::TypeInfo<ChangeColorText>& type) { type.field("t", &ChangeColorText::t); }
};
