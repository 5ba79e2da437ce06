// The particle simulation without OpenGL: emission by rate and bursts per
// cycle, the cap, lifetimes, start values and shapes, gravity, world and
// local simulation, over-life curves, game time, and its own random numbers.

#include "EngineFixture.h"
#include "platform/engine/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleWorld.h"

using namespace rifle;

namespace {

class ParticleSystemTest : public EngineFixture {
protected:
    // The keys in objectKeys are pasted straight after the name, so they must start with a comma;
    // fields follows the component's type and must not end with one.
    ParticleSystem* Load(const std::string& fields, const std::string& objectKeys = "") {
        LoadScene(R"({"objects": [{"name": "Fx")" + objectKeys + R"(, "components": [{"type": "ParticleSystem", )" + fields + "}]}]}");
        return engine().FindAny("Fx")->GetComponent<ParticleSystem>();
    }
    // Frames of unscaled time.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }
};

TEST_F(ParticleSystemTest, RateAndBurstsEmitOncePerCycleAndAOneShotStops) {
    // Lifetimes of 10 s outlast the test, so nothing dies and the counts show emission alone.
    ParticleSystem* ps = Load(R"("looping": false, "duration": 1, "rateOverTime": 10, "bursts": [[0, 5], [0.5, 3]],
                                 "startLifetime": [10, 10])");
    EXPECT_EQ(ps->particleCount(), 5) << "a burst at 0 comes as the system starts playing";
    Run(0.25);
    // A quarter of a second at 10 per second is 2.5 particles; the half is not emitted yet.
    EXPECT_EQ(ps->particleCount(), 5 + 2) << "the first burst, and the rate's 2.5 whole ones";
    Run(1.0);
    // 1.25 s have passed, but the cycle lasts 1 s: both bursts and ten from the rate make 18, with
    // nothing for the extra quarter.
    EXPECT_EQ(ps->particleCount(), 5 + 3 + 10);
    EXPECT_FALSE(ps->isPlaying());
    Run(1.0);
    EXPECT_EQ(ps->particleCount(), 18) << "nothing after its one cycle";
    EXPECT_EQ(GetSystem<ParticleWorld>()->liveParticles(), 18);

    // A system loops unless told otherwise. Each 0.5 s cycle fires its burst again, so 1.2 s hold
    // three bursts of 4.
    ParticleSystem* loop = Load(R"("duration": 0.5, "rateOverTime": 0, "bursts": [[0, 4]], "startLifetime": [10, 10])");
    Run(1.2);
    EXPECT_EQ(loop->particleCount(), 12) << "a burst at 0, 0.5 and 1.0 s";
    EXPECT_TRUE(loop->isPlaying());
}

TEST_F(ParticleSystemTest, NoMoreThanMaxParticlesLiveAndTheDeadGo) {
    ParticleSystem* ps = Load(R"("rateOverTime": 1000, "maxParticles": 20, "startLifetime": [0.5, 0.5])");
    // The rate would give about 300 in this time; the cap holds them at 20.
    Run(0.3);
    EXPECT_EQ(ps->particleCount(), 20);
    // Stopping ends the emission but leaves the living to age. The youngest was born before this
    // point, so 0.55 s is enough to outlast a lifetime of 0.5 s.
    ps->Stop();
    Run(0.55);
    EXPECT_EQ(ps->particleCount(), 0) << "every one lived its 0.5 s";

    ParticleSystem* once = Load(R"("looping": false, "duration": 0.1, "rateOverTime": 0, "bursts": [[0, 3]],
                                   "startLifetime": [0.2, 0.2], "destroyWhenDone": true)");
    // The Ref turns false once the object is destroyed, where a raw pointer would be left
    // dangling.
    Ref<GameObject> fx = once->gameObject();
    // The cycle ended at 0.1 s, but the particles live for 0.2 s, so the object must wait for
    // them.
    Run(0.15);
    EXPECT_TRUE(fx);
    Run(0.2);
    EXPECT_FALSE(fx) << "stopped and empty: the object goes";
}

TEST_F(ParticleSystemTest, StartValuesShapesAndGravity) {
    // A cone of angle 0 along the object's forward (turned to +x).
    ParticleSystem* ps = Load(R"("rateOverTime": 0, "shape": "Cone", "shapeAngle": 0, "startSpeed": [4, 4],
                                 "startSize": [0.2, 0.4], "startLifetime": [1, 2], "gravityModifier": 1)",
                              R"(, "position": [1, 2, 3], "rotation": [0, 90, 0])");
    // Emits directly, with the rate at 0, and the values are checked before any frame has moved or
    // slowed the particles.
    ps->Emit(50);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.x, 4, 1e-4f);
        EXPECT_NEAR(glm::length(p.position - Vec3(1, 2, 3)), 0, 1e-4f);
        EXPECT_GE(p.size, 0.2f);
        EXPECT_LE(p.size, 0.4f);
        EXPECT_GE(p.lifetime, 1);
        EXPECT_LE(p.lifetime, 2);
    }
    Run(0.5);
    // Half a second of gravity gives about -4.9 m/s. The shortest lifetime is 1 s, so none of the
    // particles has died yet.
    for (const auto& p : ps->particles()) EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 0.1f);

    // The farthest a particle may start from the centre. A box with sides of 2 reaches 1 along
    // each axis, so its corner is at the square root of 3, about 1.73.
    struct { const char* fields; float maxFromCentre; } shapes[] = {
        {R"("shape": "Sphere", "shapeRadius": 2)", 2.0f},
        {R"("shape": "Box", "shapeBox": [2, 2, 2], "startSpeed": [0, 0])", std::sqrt(3.0f)},
        {R"("shape": "Point")", 0.0f},
    };
    for (const auto& s : shapes) {
        ParticleSystem* shaped = Load(std::string(R"("rateOverTime": 0, )") + s.fields);
        shaped->Emit(200);
        float farthest = 0;
        for (const auto& p : shaped->particles()) farthest = std::max(farthest, glm::length(p.position));
        EXPECT_LE(farthest, s.maxFromCentre + 1e-4f) << s.fields;
        // With 200 particles some must lie well out, beyond 1.2 for the sphere of radius 2;
        // otherwise a shape that put them all at the centre would pass. The point has no extent
        // and is left out.
        if (s.maxFromCentre > 0) EXPECT_GT(farthest, s.maxFromCentre * 0.6f) << s.fields;
    }
}

TEST_F(ParticleSystemTest, WorldParticlesStayWhereEmittedLocalOnesTravelWithTheObject) {
    for (const char* space : {"World", "Local"}) {
        ParticleSystem* ps = Load(std::string(R"("rateOverTime": 0, "startSpeed": [0, 0], "startLifetime": [5, 5], "simulationSpace": ")") +
                                  space + "\"");
        ps->Emit(1);
        // The object moves between the two emissions, which is what sets the two spaces apart.
        ps->transform()->SetPosition(Vec3(10, 0, 0));
        Run(0.1);
        EXPECT_EQ(ps->particles().at(0).position, Vec3(0, 0, 0)) << space << ": kept in its own space";
        ps->Emit(1);
        // Positions are stored in the system's own space, so a new particle reads (10, 0, 0) in
        // the world but (0, 0, 0) locally.
        EXPECT_EQ(ps->particles().at(1).position, std::string(space) == "World" ? Vec3(10, 0, 0) : Vec3(0, 0, 0)) << space;
    }
}

TEST_F(ParticleSystemTest, OverLifeCurvesInterpolateBetweenKeys) {
    ParticleSystem* ps = Load(R"("sizeOverLife": [[0, 1], [0.5, 3], [1, 0]], "colorOverLife": ["#ff0000ff", "#0000ff00"])");
    // The times between keys are halfway points: 0.25 lies between 1 and 3 and gives 2, 0.75 lies
    // between 3 and 0 and gives 1.5.
    const std::pair<float, float> sizes[] = {{0, 1}, {0.25f, 2}, {0.5f, 3}, {0.75f, 1.5f}, {1, 0}};
    for (auto [t, f] : sizes) EXPECT_NEAR(ps->SizeFactor(t), f, 1e-5f) << t;
    // Halfway from opaque red to transparent blue, where red, blue and alpha each come to 0.5.
    const Color mid = ps->ColorFactor(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
    EXPECT_EQ(ps->ColorFactor(1).a, 0.0f);
}

TEST_F(ParticleSystemTest, RunsOnGameTimeWithRandomNumbersOfItsOwn) {
    ParticleSystem* ps = Load(R"("rateOverTime": 100, "startLifetime": [5, 5])");
    // Draws the three numbers this seed gives, then seeds again. If the particles took from the
    // same generator, the numbers drawn at the end would be further along the sequence.
    Random::InitState(11);
    const float expected[3] = {Random::value(), Random::value(), Random::value()};
    Random::InitState(11);
    Time::timeScale = 0;
    Run(0.5);
    EXPECT_EQ(ps->particleCount(), 0) << "paused";
    // One real second is now 0.1 s of game time, and at 100 per second that makes about 10
    // particles.
    Time::timeScale = 0.1f;
    Run(1.0);
    EXPECT_NEAR(ps->particleCount(), 10, 1) << "slow motion: a tenth of the rate";
    // The time scale is static, so it is set back here before the test ends.
    Time::timeScale = 1;
    for (float e : expected) EXPECT_EQ(Random::value(), e) << "the game's numbers are untouched";
}

}  // namespace
