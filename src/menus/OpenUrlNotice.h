#pragma once
// A short notice on screen when a page could not be opened (RATE US, MORE
// GAMES, the store pages on a desktop without a browser): shown for
// `seconds` of real time each time the platform reports a failed open.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class OpenUrlNotice : public rifle::Component {
public:
    rifle::Ref<rifle::GameObject> notice;
    float seconds = 3.0f;

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<OpenUrlNotice>& t);

private:
    int seen_ = 0;
    double shownAt_ = -1;
};
