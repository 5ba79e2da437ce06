#include "platform/audio/AudioListenerComponent.h"

#include "platform/audio/AudioSystem.h"

namespace rifle {

RIFLEMAN_COMPONENT(AudioListenerComponent);

void AudioListenerComponent::OnEnable() {
    if (AudioSystem* a = AudioSystem::Get()) a->AddListener(this);
}

void AudioListenerComponent::OnDisable() {
    if (AudioSystem* a = AudioSystem::Get()) a->RemoveListener(this);
}

}  // namespace rifle
