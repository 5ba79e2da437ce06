#pragma once
// The briefing voice: plays the instruction clips in turn, the first 6 s
// into the mission and then every 12 s of game time. Silent while the
// mission is won, lost, paused or the partner is dead. After the last clip
// it starts over at clip 0, which therefore plays twice in a row.
// Each play takes the clips of the language in force (`languageclips`, by
// the localisation's language name), and `instructionclip` (the English
// lines) for a language without its own, so a change of language is heard
// from the next line on.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/l10n/LanguageClips.h"

class InstructionController : public rifle::Component {
public:
    std::vector<rifle::AudioClipRef> instructionclip;
    std::vector<rifle::LanguageClips> languageclips;
    rifle::Ref<rifle::AudioSource> source;

    int playclip = 0;  // the next clip

    void Start() override;
    void Update() override;
    void PlayInstruction();

    static void Describe(rifle::TypeInfo<InstructionController>& t);

private:
    // The clips the current language speaks.
    const std::vector<rifle::AudioClipRef>& Clips() const;
};
