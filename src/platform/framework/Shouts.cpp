/*
 * Plays a character's alert and hurt cries through one audio source. Alert and Hit each choose the
 * clip list for the language in force and pass it to Shout with their own turn counter, so the two
 * lists advance independently. Both share lastShout_, so a cry of one kind also holds back the
 * other.
 */
#include "platform/framework/Shouts.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace rifle {

RIFLEMAN_COMPONENT(Shouts);

void Shouts::Describe(TypeInfo<Shouts>& t) {
    t.field("alertSounds", &Shouts::alertSounds)
        .field("hitSounds", &Shouts::hitSounds)
        .field("languageAlertSounds", &Shouts::languageAlertSounds)
        .field("languageHitSounds", &Shouts::languageHitSounds)
        .field("minInterval", &Shouts::minInterval)
        .field("volume", &Shouts::volume)
        .field("audioSource", &Shouts::audioSource)
        .operation("Alert", &Shouts::Alert)
        .operation("Hit", &Shouts::Hit);
}

void Shouts::Awake() {
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    ReportUnknownLanguages(languageAlertSounds, "Shouts on " + ObjectPath(gameObject()));
    ReportUnknownLanguages(languageHitSounds, "Shouts on " + ObjectPath(gameObject()));
}

void Shouts::Alert() { Shout(ClipsOfLanguage(languageAlertSounds, alertSounds), alertTurn_); }
void Shouts::Hit() { Shout(ClipsOfLanguage(languageHitSounds, hitSounds), hitTurn_); }

void Shouts::Shout(const std::vector<AudioClipRef>& clips, int& turn) {
    AudioSource* source = audioSource.get();
    if (!source || clips.empty() || !isActiveAndEnabled()) return;
    const double now = Time::unscaledTime;
    // With the default 1.5 s, a shout at 10.0 refuses calls until 11.5. A refused call leaves the
    // turn alone, so no clip is skipped.
    if (now - lastShout_ < minInterval) return;
    const AudioClipRef& clip = clips[static_cast<size_t>(turn++) % clips.size()];
    if (!clip) return;
    lastShout_ = now;
    source->PlayOneShot(clip, volume);
}

}  // namespace rifle
