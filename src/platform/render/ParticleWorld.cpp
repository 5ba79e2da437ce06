/*
 * Holds references to the enabled particle systems that may outlive them: changing the list sweeps
 * out the gone ones, and the particle count skips those still waiting for a sweep.
 */
#include "platform/render/ParticleWorld.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"

namespace rifle {

RIFLEMAN_SYSTEM(ParticleWorld);

int ParticleWorld::liveParticles() const {
    int n = 0;
    for (const Ref<ParticleSystem>& s : systems_)
        if (const ParticleSystem* p = s.get()) n += p->particleCount();
    return n;
}

void ParticleWorld::Add(ParticleSystem* s) {
    std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
    systems_.push_back(Ref<ParticleSystem>(s));
}

void ParticleWorld::Remove(ParticleSystem* s) {
    std::erase_if(systems_, [s](const Ref<ParticleSystem>& r) { return !r || r.get() == s; });
}

}  // namespace rifle
