#pragma once
// A constant outline from the start: it first runs the highlighting
// controller's own start step (taking the object's Highlighter, adding one
// when there is none), then switches the constant highlight on at once, with
// no fade-in, in `color`.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/framework/Highlighter.h"

class ConstantHighlighting : public rifle::Component {
public:
    rifle::Color color{0, 1, 1, 1};

    void Start() override;

    static void Describe(rifle::TypeInfo<ConstantHighlighting>& t) { t.field("color", &ConstantHighlighting::color); }

protected:
    // The highlighting controller's start step.
    void StartController();
    rifle::Ref<rifle::Highlighter> highlighter_;
};
