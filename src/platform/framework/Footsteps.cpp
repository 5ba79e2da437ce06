#include "platform/framework/Footsteps.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/framework/ImpactEffects.h"

namespace rifle {

RIFLEMAN_COMPONENT(Footsteps);

void Footsteps::Describe(TypeInfo<Footsteps>& t) {
    t.field("stride", &Footsteps::stride)
        .field("footOffset", &Footsteps::footOffset)
        .field("groundReach", &Footsteps::groundReach)
        .field("volume", &Footsteps::volume);
}

void Footsteps::OnEnable() {
    last_ = transform()->position();
    travelled_ = 0;
}

void Footsteps::Update() {
    const Vec3 now = transform()->position();
    Vec3 moved = now - last_;
    last_ = now;
    moved.y = 0;
    const float d = glm::length(moved);
    // A teleport (a respawn, a scene placing it) is no walk.
    if (d <= 1e-4f || d > stride * 2.0f) return;
    travelled_ += d;
    if (travelled_ < stride) return;
    travelled_ -= stride;
    if (!table_) table_ = ImpactEffects::Find();
    ImpactEffects* table = table_.get();
    if (!table) return;
    const Vec3 feet = now + Vec3(0, footOffset, 0);
    const std::string kind = table->GroundSurface(feet + Vec3(0, 0.1f, 0), groundReach + 0.1f, transform());
    if (kind.empty()) return;
    const std::vector<AudioClipRef>& clips = table->StepsFor(kind);
    if (clips.empty()) return;
    // The feet take turns through the clips (no draw on the game's random
    // numbers, which the fights' outcomes hang on).
    AudioSource::PlayClipAtPoint(clips[steps_++ % clips.size()], feet, volume);
}

}  // namespace rifle
