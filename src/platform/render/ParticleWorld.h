#pragma once
// The particle systems switched on in the running engine, in the order they
// were enabled, for the renderer and the driver; and the count of live
// particles across them.

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace rifle {

class ParticleSystem;

class ParticleWorld : public EngineSystem {
public:
    const std::vector<Ref<ParticleSystem>>& systems() const { return systems_; }
    int liveParticles() const;

    void Add(ParticleSystem* s);
    void Remove(ParticleSystem* s);

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace rifle
