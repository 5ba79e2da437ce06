#pragma once
// What a character calls out: a shout when it becomes alert (it hears a
// shot or sees its target after being unaware) and a shout when a blow hurts
// it without killing it. Its AI calls Alert and Hit; the clips of each list
// play in turn on the character's source (no draw on the game's random
// numbers, which the fights' outcomes hang on), and no shout starts within
// `minInterval` of the last, so a burst of hits is one cry. The death cry is
// CharacterDamage's, the taunts NPCAttack's.
// Each shout speaks the language in force: the language's own list of
// `languageAlertSounds` / `languageHitSounds` where it has one, else the
// English `alertSounds` / `hitSounds`, so a change of language is heard from
// the next shout on.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/l10n/LanguageClips.h"

namespace rifle {

class AudioSource;

class Shouts : public Component {
public:
    std::vector<AudioClipRef> alertSounds;
    std::vector<AudioClipRef> hitSounds;
    std::vector<LanguageClips> languageAlertSounds;
    std::vector<LanguageClips> languageHitSounds;
    float minInterval = 1.5f;  // seconds of unscaled time between two shouts
    float volume = 1.0f;
    Ref<AudioSource> audioSource;  // found on the object when unset

    void Alert();
    void Hit();

    void Awake() override;

    static void Describe(TypeInfo<Shouts>& t);

private:
    void Shout(const std::vector<AudioClipRef>& clips, int& turn);

    int alertTurn_ = 0;
    int hitTurn_ = 0;
    double lastShout_ = -1e9;
};

}  // namespace rifle
