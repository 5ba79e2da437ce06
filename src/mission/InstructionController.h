#pragma once
// The briefing voice: plays the instruction clips in turn, the first 6 s
// into the mission and then every 12 s of game time. Silent while the
// mission is won, lost, paused or the partner is dead. After the last clip
// it starts over at clip 0, which therefore plays twice in a row.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

class InstructionController : public rifle::Component {
public:
    std::vector<rifle::AudioClipRef> instructionclip;
    rifle::Ref<rifle::AudioSource> source;

    int playclip = 0;  // the next clip

    void Start() override;
    void Update() override;
    void PlayInstruction();

    static void Describe(rifle::TypeInfo<InstructionController>& t);
};
