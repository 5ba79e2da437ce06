/*
 * Registers a listener with the audio system while it is enabled, and does nothing when there is
 * no such system.
 */
#include "platform/audio/AudioListenerComponent.h"

#include "platform/audio/AudioSystem.h"

namespace rifle {

RIFLEMAN_COMPONENT(AudioListenerComponent);

void AudioListenerComponent::OnEnable() {
    if (AudioSystem* a = GetSystem<AudioSystem>()) a->AddListener(this);
}

void AudioListenerComponent::OnDisable() {
    if (AudioSystem* a = GetSystem<AudioSystem>()) a->RemoveListener(this);
}

}  // namespace rifle
