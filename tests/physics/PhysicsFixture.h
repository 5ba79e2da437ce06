/*
 * Scenes are put together from Box, Ball, Body and Listen, then advanced with Steps or Seconds,
 * one frame per physics step. During a step the world calls the Probe on an object, and the probe
 * writes one line to its own log and one to a journal shared by all probes. Tests read the log
 * through the probe while its object lives, and the journal through JournalOf once the object may
 * be gone. The journal outlives a test, so SetUp empties it.
 */
#pragma once
// Builds small physics scenes in code and records the physics callbacks
// each object gets.

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

// Every probe's entries as "<own object>: <entry>", kept after objects go.
inline std::vector<std::string>& ProbeJournal() {
    // A static inside an inline function is one object for the whole program, so each test file
    // sees the same journal.
    static std::vector<std::string> j;
    return j;
}

// Writes "<Callback> <other> @<step>" for each physics callback.
class Probe : public rifle::Component {
public:
    std::vector<std::string> log;
    // Copies, so a test can look at the contacts after the callback has returned.
    std::vector<rifle::Collision> collisions;
    bool destroyOtherOnEnter = false;

    // Note reads the other object's name, so it has to run before the destroy.
    void OnTriggerEnter(rifle::GameObject* other) override { Note("TriggerEnter", other); if (destroyOtherOnEnter) rifle::DestroyImmediate(other); }
    void OnTriggerStay(rifle::GameObject* other) override { Note("TriggerStay", other); }
    void OnTriggerExit(rifle::GameObject* other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const rifle::Collision& c) override {
        Note("CollisionEnter", c.gameObject);
        collisions.push_back(c);
        if (destroyOtherOnEnter) rifle::DestroyImmediate(c.gameObject);
    }

    int Count(const std::string& what) const {
        int n = 0;
        // The space after the name makes it match as a whole word, and the bool adds 0 or 1.
        for (const auto& l : log) n += l.rfind(what + " ", 0) == 0;
        return n;
    }
    // Steps at which `what` came.
    std::vector<long long> Steps(const std::string& what) const {
        // The number is read after the first '@', so "TriggerEnter Ball @13" gives 13. An object
        // name with an '@' in it would break this.
        std::vector<long long> out;
        for (const auto& l : log)
            if (l.rfind(what + " ", 0) == 0) out.push_back(std::stoll(l.substr(l.find('@') + 1)));
        return out;
    }

    static void Describe(rifle::TypeInfo<Probe>& t) { t.field("destroyOtherOnEnter", &Probe::destroyOtherOnEnter); }

private:
    void Note(const char* what, rifle::GameObject* other) {
        // A null other is written as "?". The step count is read during the callback, so the first
        // step is logged as @1.
        log.push_back(std::string(what) + " " + (other ? other->name : "?") + " @" +
                      std::to_string(rifle::GetSystem<rifle::PhysicsWorld>()->stepCount()));
        ProbeJournal().push_back(name() + ": " + log.back());
    }
};

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ProbeJournal().clear();
    }
    // Journal entries of one object.
    static std::vector<std::string> JournalOf(const std::string& object) {
        std::vector<std::string> out;
        // The ": " ends the name, so "Ball" does not pick up entries of "Ball2". Objects with
        // equal names share their entries.
        for (const auto& e : ProbeJournal())
            if (e.rfind(object + ": ", 0) == 0) out.push_back(e.substr(object.size() + 2));
        return out;
    }
    rifle::PhysicsWorld& world() { return *rifle::GetSystem<rifle::PhysicsWorld>(); }

    rifle::GameObject* Make(const std::string& name, const rifle::Vec3& pos) {
        rifle::GameObject* go = engine().CreateObject(name);
        go->transform()->SetPosition(pos);
        return go;
    }
    // The position is the centre and the size is the full edge length. Without a Body the box is a
    // static collider.
    rifle::GameObject* Box(const std::string& name, const rifle::Vec3& pos, const rifle::Vec3& size, bool trigger = false) {
        rifle::GameObject* go = Make(name, pos);
        auto* c = go->AddComponent<rifle::BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return go;
    }
    rifle::GameObject* Ball(const std::string& name, const rifle::Vec3& pos, float radius, bool trigger = false) {
        rifle::GameObject* go = Make(name, pos);
        auto* c = go->AddComponent<rifle::SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return go;
    }
    rifle::Rigidbody* Body(rifle::GameObject* go, float mass = 1, bool gravity = true) {
        auto* b = go->AddComponent<rifle::Rigidbody>();
        b->SetMass(mass);
        b->SetUseGravity(gravity);
        return b;
    }
    Probe* Listen(rifle::GameObject* go) { return go->AddComponent<Probe>(); }
    // A 20 × 1 × 20 floor whose top is at y = 0.
    rifle::GameObject* Floor(const std::string& name = "Floor") { return Box(name, {0, -0.5f, 0}, {20, 1, 20}); }

    // Exactly n physics steps (one frame each).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(rifle::Time::fixedDeltaTime);
    }
    // The 0.5 rounds to the nearest step. With steps of 0.02 s, one second gives 50 even if the
    // division comes out just under it.
    void Seconds(float s) { Steps(static_cast<int>(s / rifle::Time::fixedDeltaTime + 0.5f)); }
};
