/*
 * Runs one particle effect on the CPU. Play starts the clock; each Update calls Simulate, which
 * moves and ages the living particles and then emits new ones by bursts and by rate, both through
 * Spawn. Emit goes straight to Spawn and works without Play. Enabling registers the system with
 * ParticleWorld; disabling takes it out and empties it. SizeFactor and ColorFactor read the curves
 * over a particle's life and change nothing.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/ParticleWorld.h"

namespace rifle {

RIFLEMAN_COMPONENT(ParticleSystem);

namespace {

constexpr float kGravity = -9.81f;
constexpr float kTwoPi = 6.28318530718f;
std::uint64_t gSeeds = 0x9e3779b97f4a7c15ull;

}  // namespace

void ParticleSystem::Describe(TypeInfo<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startDelay", &ParticleSystem::startDelay)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("startColor", &ParticleSystem::startColor)
        .field("startColor2", &ParticleSystem::startColor2)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("drag", &ParticleSystem::drag)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("destroyWhenDone", &ParticleSystem::destroyWhenDone)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeBox", &ParticleSystem::shapeBox)
        .field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .field("colorOverLife", &ParticleSystem::colorOverLife)
        .field("sheetTilesX", &ParticleSystem::sheetTilesX)
        .field("sheetTilesY", &ParticleSystem::sheetTilesY)
        .field("sheetCycles", &ParticleSystem::sheetCycles)
        .field("sheetRandomStart", &ParticleSystem::sheetRandomStart)
        .field("material", &ParticleSystem::material)
        .field("blend", &ParticleSystem::blend)
        .field("stretch", &ParticleSystem::stretch)
        .field("softParticles", &ParticleSystem::softParticles)
        .field("softDistance", &ParticleSystem::softDistance)
        .operation("Play", &ParticleSystem::Play)
        .operation("Stop", &ParticleSystem::Stop)
        .operation("Clear", &ParticleSystem::Clear)
        .operation("Emit", &ParticleSystem::Emit);
}

float ParticleSystem::Rand() {
    // xorshift64*: the system's own numbers.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const std::uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Awake() {
    // Each system moves the shared seed on, so two effects started together differ. The low bit is
    // set because xorshift never leaves a state of 0.
    gSeeds += 0x9e3779b97f4a7c15ull;
    rng_ = gSeeds | 1;
}

void ParticleSystem::OnEnable() {
    if (ParticleWorld* w = GetSystem<ParticleWorld>()) w->Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (ParticleWorld* w = GetSystem<ParticleWorld>()) w->Remove(this);
    // A pooled effect taken out again starts afresh.
    particles_.clear();
    playing_ = false;
}

// Restarts the clock but keeps the particles still alive.
void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    delayLeft_ = startDelay;
    emitCarry_ = 0;
    finishedCycle_ = false;
    // Bursts at the start come at once: an effect spawned in a frame shows in that frame.
    if (delayLeft_ > 0) return;
    bool any = false;
    for (const Vec2& b : bursts)
        if (b.x <= 0) {
            Spawn(static_cast<int>(b.y));
            any = true;
        }
    // Tells the next Simulate that the bursts at time 0 are already out, or they would come twice.
    startBurstsDone_ = any;
}

// Ends emission only; living particles go on until their lifetime is over.
void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { Spawn(count); }

// Keys are (time, factor) and must be in rising order of time. Before the first and after the last
// key the end value holds. With (0, 1) and (0.5, 2), t = 0.25 gives 1.5.
float ParticleSystem::SizeFactor(float t) const {
    if (sizeOverLife.empty()) return 1.0f;
    if (t <= sizeOverLife.front().x) return sizeOverLife.front().y;
    for (size_t i = 1; i < sizeOverLife.size(); ++i) {
        const Vec2 a = sizeOverLife[i - 1], b = sizeOverLife[i];
        if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return sizeOverLife.back().y;
}

Color ParticleSystem::ColorFactor(float t) const {
    if (colorOverLife.empty()) return Color{1, 1, 1, 1};
    if (colorOverLife.size() == 1) return colorOverLife.front();
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(colorOverLife.size() - 1);
    // The colours are evenly spaced over the life: with three, t = 0.75 gives at = 1.5, halfway
    // from the second to the third. The cap lets t = 1 reach the last colour with f = 1 without
    // reading past the end.
    const size_t i = std::min(static_cast<size_t>(at), colorOverLife.size() - 2);
    const float f = at - static_cast<float>(i);
    const Color& a = colorOverLife[i];
    const Color& b = colorOverLife[i + 1];
    return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    // What exceeds maxParticles is dropped, not put off: with 95 of 100 alive, a burst of 10 makes
    // 5.
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count == 0) return;
    // In world space the object's place and rotation are taken once, at birth; otherwise position
    // and velocity are stored unturned, relative to the object.
    const bool world = simulationSpace == ParticleSpace::World;
    const Transform* t = transform();
    const Vec3 origin = world ? t->position() : Vec3(0, 0, 0);
    const Quat turn = world ? t->rotation() : QuatIdentity();
    const float tanAngle = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vec3 local(0, 0, 0), dir(0, 0, 1);
        switch (shape) {
            case ParticleShape::Point: {
                // Every way at once, like a sphere of no size.
                const float z = 2 * Rand() - 1, a = kTwoPi * Rand(), r = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = Vec3(r * std::cos(a), r * std::sin(a), z);
                break;
            }
            case ParticleShape::Cone: {
                const float a = kTwoPi * Rand();
                // The square root spreads the points evenly over the disc's area; without it they
                // would crowd at the centre.
                const float r = std::sqrt(Rand());
                const Vec2 disc(r * std::cos(a), r * std::sin(a));
                local = Vec3(disc * shapeRadius, 0.0f);
                // The tilt grows from the axis outwards: the centre goes straight along +Z, the
                // rim at shapeAngle.
                dir = glm::normalize(Vec3(disc * tanAngle, 1.0f));
                break;
            }
            case ParticleShape::Sphere: {
                // An even z with an even angle covers the sphere evenly. The max keeps rounding
                // from giving the root a negative number.
                const float z = 2 * Rand() - 1, a = kTwoPi * Rand(), r = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = Vec3(r * std::cos(a), r * std::sin(a), z);
                // The cube root fills the volume evenly: one particle in eight falls within half
                // the radius.
                local = dir * (shapeRadius * std::cbrt(Rand()));
                break;
            }
            case ParticleShape::Box:
                local = Vec3((Rand() - 0.5f) * shapeBox.x, (Rand() - 0.5f) * shapeBox.y, (Rand() - 0.5f) * shapeBox.z);
                dir = Vec3(0, 0, 1);
                break;
        }
        p.position = origin + turn * local;
        p.velocity = turn * dir * Rand(startSpeed);
        p.lifetime = std::max(1e-3f, Rand(startLifetime));
        p.size = Rand(startSize);
        p.rotation = glm::radians(Rand(startRotation));
        const float c = Rand();
        // A negative alpha in startColor2 means there is no second colour. One random number
        // serves all four channels, so the result lies on the line between the two colours.
        const Color& c2 = startColor2.a < 0 ? startColor : startColor2;
        p.color = Color{startColor.r + (c2.r - startColor.r) * c, startColor.g + (c2.g - startColor.g) * c,
                        startColor.b + (c2.b - startColor.b) * c, startColor.a + (c2.a - startColor.a) * c};
        p.sheetStart = sheetRandomStart ? Rand() : 0.0f;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age, move, and drop the ones whose life is over (order is not kept).
    const Vec3 gravity(0, kGravity * gravityModifier, 0);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 stops a long step from turning
    // particles back.
    const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays so that it is handled too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Only the time past the delay emits: 0.05 s left and a step of 0.08 s leave 0.03 s.
        dt = -delayLeft_;
    }
    // The minimum keeps the loop below ending: with a looping cycle of 0 each step would be 0 and
    // `left` would never shrink.
    const float cycle = std::max(duration, 1e-3f);
    float left = dt;
    while (left > 0 && playing_) {
        // Steps stop at the cycle's end, so a long frame can cross several cycles: at 0.9 of 1 s,
        // 0.3 s becomes 0.1 and then 0.2.
        const float step = std::min(left, cycle - time_);
        const float from = time_, to = time_ + step;
        // The start of the step counts and its end does not, so a burst on the border between two
        // steps fires once.
        for (const Vec2& b : bursts)
            if (b.x >= from && b.x < to && !(startBurstsDone_ && b.x <= 0)) Spawn(static_cast<int>(b.y));
        // Cleared after one step, so that a looping effect fires its bursts at time 0 again in the
        // next cycle.
        startBurstsDone_ = false;
        emitCarry_ += rateOverTime * step;
        // The fraction is carried over: at 10 a second and 0.016 s frames, the seventh frame
        // reaches 1.12, spawns one and keeps 0.12.
        const int whole = static_cast<int>(emitCarry_);
        if (whole > 0) {
            emitCarry_ -= static_cast<float>(whole);
            Spawn(whole);
        }
        time_ = to;
        left -= step;
        if (time_ >= cycle) {
            if (looping) {
                time_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
    // Waiting out startDelay counts as playing, so a delayed effect is not destroyed early.
    if (destroyWhenDone && !playing_ && particles_.empty()) Destroy(gameObject());
}

}  // namespace rifle
