#pragma once
// A particle emitter and its particles, described in scene files like any
// component:
//
//   {"type": "ParticleSystem", "looping": false, "duration": 0.2, "rateOverTime": 0,
//    "bursts": [[0, 30]], "shape": "Cone", "shapeAngle": 20, "startSpeed": [4, 9],
//    "startLifetime": [0.3, 0.6], "startSize": [0.1, 0.3], "gravityModifier": 1,
//    "colorOverLife": ["#ffe08a", "#ff6a0000"], "sizeOverLife": [[0, 1], [1, 0.2]],
//    "sheetTilesX": 4, "sheetTilesY": 4, "blend": "Additive", "stretch": 0.05,
//    "material": {"name": "Spark", "textures": {"_MainTex": "textures/effects/spark.png"}}}
//
// Emission: `rateOverTime` particles a second while the system plays, plus
// each burst [time, count] once per cycle of `duration` seconds (bursts at 0
// as soon as it plays, so an effect spawned in a frame shows in it) (a system
// that does not loop stops emitting after one cycle). Shapes: a point, a
// cone along the object's forward axis (`shapeAngle` degrees from it, from a
// disc of `shapeRadius`), a sphere of `shapeRadius` (outwards), a box of
// `shapeBox` (along forward). Each particle draws its lifetime, speed, size,
// rotation and colour (between `startColor` and `startColor2` when that is set) from the
// ranges [min, max]; over its life its size is multiplied by
// `sizeOverLife` (keys [t, factor], t from 0 to 1) and its colour by
// `colorOverLife` (colours spread evenly over the life); `drag` slows it by
// that share a second and gravity (−9.81 m/s² × `gravityModifier`) pulls
// it. Texture sheets (`sheetTilesX` × `sheetTilesY`, rows from the top) run
// `sheetCycles` times over a particle's life. World simulation leaves
// particles where they were emitted; local simulation carries them with
// the object. No more than `maxParticles` live at once.
//
// The system runs on game time (slow motion slows it; a pause holds it),
// with its own random numbers, so effects never shift the game's. The
// renderer draws each system in one instanced draw: camera-facing quads
// (stretched along their velocity by `stretch` seconds of travel),
// additively or alpha-blended, soft where they meet the scene on high
// quality. A "Distort" system is air shimmering (the heat behind a bullet):
// drawn on high quality only, after the other systems, each particle shows
// the view behind it shifted by its texture's red and green (0.5 no shift)
// times its alpha, up to a tenth of its size on screen, faded out by its
// texture's alpha. `destroyWhenDone` removes the object once it has stopped and its
// last particle is gone.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/Material.h"
#include "platform/ui/NamedEnum.h"

namespace rifle {

enum class ParticleShape { Point, Cone, Sphere, Box };
RIFLEMAN_ENUM_NAMES(ParticleShape, "Point", "Cone", "Sphere", "Box");
enum class ParticleSpace { Local, World };
RIFLEMAN_ENUM_NAMES(ParticleSpace, "Local", "World");
enum class ParticleBlend { Alpha, Additive, Distort };
RIFLEMAN_ENUM_NAMES(ParticleBlend, "Alpha", "Additive", "Distort");

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position{0, 0, 0};  // world, or the object's local space
        Vec3 velocity{0, 0, 0};
        float age = 0, lifetime = 1;
        float size = 1, rotation = 0;  // rotation in radians
        Color color{1, 1, 1, 1};
        float sheetStart = 0;  // a random start frame share, for sheets with several looks
    };

    // Main.
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    Vec2 startLifetime{1, 1};
    Vec2 startSpeed{5, 5};
    Vec2 startSize{1, 1};
    Vec2 startRotation{0, 0};  // degrees
    Color startColor{1, 1, 1, 1};
    Color startColor2{-1, -1, -1, -1};  // unset (negative): every particle takes startColor
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::World;
    int maxParticles = 1000;
    bool destroyWhenDone = false;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<Vec2> bursts;  // [time in the cycle, count]
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 0.0f;
    Vec3 shapeBox{1, 1, 1};
    // Over life.
    std::vector<Vec2> sizeOverLife;    // [t, factor]
    std::vector<Color> colorOverLife;  // evenly spread
    // Sheet.
    int sheetTilesX = 1;
    int sheetTilesY = 1;
    float sheetCycles = 1.0f;
    bool sheetRandomStart = false;
    // Drawing.
    MaterialRef material;
    ParticleBlend blend = ParticleBlend::Additive;
    float stretch = 0.0f;
    bool softParticles = true;
    float softDistance = 0.5f;  // metres over which a particle fades into what is behind it

    void Play();
    void Stop();   // stops emitting; live particles run out
    void Clear();  // removes the live particles
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the system by `dt` seconds (Update does it with game time).
    void Simulate(float dt);

    // Over-life values at `t` (0 at birth, 1 at death).
    float SizeFactor(float t) const;
    Color ColorFactor(float t) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(TypeInfo<ParticleSystem>& t);

private:
    float Rand();  // [0, 1)
    float Rand(Vec2 range) { return range.x + (range.y - range.x) * Rand(); }
    void Spawn(int count);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;        // into the current cycle, after the delay
    float delayLeft_ = 0;
    float emitCarry_ = 0;   // fractional particles owed by the rate
    bool finishedCycle_ = false;
    bool startBurstsDone_ = false;  // Play emitted the bursts at 0 of the first cycle
    std::uint64_t rng_ = 0;
};

}  // namespace rifle
