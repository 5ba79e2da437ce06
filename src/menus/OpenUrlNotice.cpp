/*
 * Each frame, compares the platform's running count of failed opens with the last one seen,
 * switching the notice on at a change and off once its time is up.
 */
#include "menus/OpenUrlNotice.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using namespace rifle;

RIFLEMAN_COMPONENT(OpenUrlNotice);

void OpenUrlNotice::Describe(TypeInfo<OpenUrlNotice>& t) {
    t.field("notice", &OpenUrlNotice::notice).field("seconds", &OpenUrlNotice::seconds);
}

// Takes the present count as the baseline, so failures from before this start raise no notice.
void OpenUrlNotice::Start() { seen_ = Application::OpenUrlFailures(); }

void OpenUrlNotice::Update() {
    GameObject* n = notice.get();
    if (!n) return;
    // Real time: the pause and the end panels may hold the game's clock.
    if (const int failures = Application::OpenUrlFailures(); failures != seen_) {
        seen_ = failures;
        shownAt_ = Time::unscaledTime;
        n->SetActive(true);
    } else if (shownAt_ >= 0 && Time::unscaledTime - shownAt_ >= seconds) {
        shownAt_ = -1;
        n->SetActive(false);
    }
}
