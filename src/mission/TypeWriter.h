#pragma once
// The C4 device's display: when the device is made it picks one of its ten
// codes, types it one character every 0.5 s (game time) with a key click,
// then lets the charge drop ("IsDrop") and spawns C4Model at the player.

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/TextMesh.h"

class TypeWriter : public rifle::Component {
public:
    static constexpr float kCharacterDelay = 0.5f;

    rifle::Ref<rifle::TextMesh> txt;
    rifle::Ref<rifle::Animator> anim;
    rifle::Template C4Model;
    // The key click: optional, played once per character typed.
    rifle::Ref<rifle::AudioSource> typeSource;
    rifle::AudioClipRef typeSound;

    std::string story;  // the code being typed
    std::vector<std::string> numberList{"243678091", "443778091", "573678094", "743678080", "843678088",
                                        "554367800", "943698099", "113618011", "343673031", "044678090"};

    void Awake() override;
    rifle::Routine Typing();

    static void Describe(rifle::TypeInfo<TypeWriter>& t);
};
