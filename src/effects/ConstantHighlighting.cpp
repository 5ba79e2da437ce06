/*
 * Secures a highlighter on its object, keeps it in `highlighter_`, then lights it, in that order,
 * as lighting needs the reference.
 */
#include "effects/ConstantHighlighting.h"

#include "platform/engine/GameObject.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ConstantHighlighting);

void ConstantHighlighting::StartController() {
    Highlighter* h = GetComponent<Highlighter>();
    if (!h) h = gameObject()->AddComponent<Highlighter>();
    highlighter_ = h;
}

void ConstantHighlighting::Start() {
    StartController();
    if (Highlighter* h = highlighter_.get()) h->ConstantOnImmediate(color);
}
