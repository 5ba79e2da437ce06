// Transforms, hierarchy lookups and the seeded random generator.

#include <set>

#include "EngineFixture.h"
#include "engine/Recorder.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeInfo.h"

using namespace rifle;

namespace {

using ObjectsTest = EngineFixture;

// Compares one component at a time, so a failure tells which axis is off. The 1e-4 tolerance
// absorbs the rounding that quaternion and matrix steps leave in floats.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(ObjectsTest, TransformsComposeThroughParents) {
    Transform* p = engine().CreateObject("P")->transform();
    Transform* c = engine().CreateObject("C")->transform();
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    c->SetParent(p, false);
    c->SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the yaw to (2, 0, 0) and
    // moved by the parent's 10, which gives 12.
    ExpectNear(c->position(), {12, 0, 0});  // forward of a 90° yaw is +x
    ExpectNear(c->forward(), {1, 0, 0});

    // Keeping the world pose when reparenting.
    c->SetParent(nullptr);
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    // With no parent left to supply it, the inherited scale of 2 has to move into the local scale.
    ExpectNear(c->localScale(), {2, 2, 2});
    c->SetParent(p, true);
    // The way back undoes the parent's pose: 12 - 10 leaves 2 along x, the inverse yaw makes that
    // 2 along z, and dividing by the scale gives 1.
    ExpectNear(c->localPosition(), {0, 0, 1});

    Transform* t = engine().CreateObject("T")->transform();
    t->LookAt(Vec3(0, 0, -5));
    ExpectNear(t->forward(), {0, 0, -1});
    t->Rotate(Vec3(0, 90, 0), Transform::Space::World);
    ExpectNear(t->forward(), {-1, 0, 0});
    t->Rotate(kVecRight, -90, Transform::Space::Self);  // pitch up about its own right
    ExpectNear(t->forward(), {0, 1, 0});
    t->SetEulerAngles({10, 20, 30});
    ExpectNear(t->eulerAngles(), {10, 20, 30});
}

TEST_F(ObjectsTest, ParentCannotBecomeItsOwnChild) {
    Transform* a = engine().CreateObject("A")->transform();
    Transform* b = engine().CreateObject("B")->transform();
    b->SetParent(a);
    // Capturing starts after the legal SetParent, so the one line counted below belongs to the
    // refused call.
    LogCapture cap;
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(cap.Lines().size(), 1u);
}

TEST_F(ObjectsTest, LookupsFollowHierarchyOrderAndActivity) {
    LoadScene(R"({"objects": [
        {"name": "Root", "children": [
            {"name": "Off", "active": false, "tag": "Enemy", "components": [{"type": "Recorder", "value": 1}]},
            {"name": "Mid", "tag": "Enemy", "children": [{"name": "Leaf", "components": [{"type": "Recorder", "value": 2}]}]}]}]})");
    EXPECT_EQ(GameObject::Find("Off"), nullptr);  // the engine's find skips inactive objects
    EXPECT_NE(engine().FindAny("Off"), nullptr);  // the driver's does not
    // Both Off and Mid carry the tag and Off comes first, so getting Mid shows that the inactive
    // one was passed over.
    EXPECT_EQ(GameObject::FindWithTag("Enemy")->name, "Mid");
    EXPECT_EQ(GameObject::Find("/Root/Mid/Leaf")->name, "Leaf");
    EXPECT_EQ(FindObjectOfType<Recorder>()->value, 2);
    GameObject* root = engine().FindAny("Root");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->value, 2);
    // Passing true lets inactive objects in, and Off precedes Leaf in the hierarchy, so the answer
    // changes from 2 to 1.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true)->value, 1);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    GameObject* leaf = engine().FindAny("Leaf");
    // The search upwards begins at the object itself: neither Mid nor Root has a Recorder.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>()->value, 2);
    EXPECT_EQ(ObjectPath(leaf), "/Root/Mid/Leaf");
}

TEST_F(ObjectsTest, OperationsAreCalledThroughTheTable) {
    Recorder* r = engine().CreateObject("R")->AddComponent<Recorder>();
    // An operation is looked up by name and argument count. Its arguments travel as a JSON array,
    // and a wrong count or an element that doesn't convert throws ValueError.
    const OperationInfo* add = r->type()->FindOperation("Add", 2);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->call(r, Json::array({2, 3}), GlobalValueContext::Get()), 5);
    EXPECT_THROW(add->call(r, Json::array({2}), GlobalValueContext::Get()), ValueError);
    EXPECT_THROW(add->call(r, Json::array({2, "x"}), GlobalValueContext::Get()), ValueError);
    r->type()->FindField("value")->set(*r, 9, GlobalValueContext::Get());
    EXPECT_EQ(r->value, 9);
    // A reference that was never set reads back as JSON null.
    EXPECT_EQ(r->type()->FindField("other")->get(*r), nullptr);
}

// Integer ranges leave out the upper bound while float ranges may reach it, hence ASSERT_LT for
// one and ASSERT_LE for the other.
TEST(RandomTest, RangesKeepTheirEnds) {
    Random::InitState(7);
    std::set<int> ints;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        ints.insert(v);
        float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        Vec3 p = Random::insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::rotationUniform()), 1.0f, 1e-4f);
        int small = Random::Range(1, 3);
        sawLow |= small == 1;
        sawHigh |= small == 3;
    }
    // The loop has already bounded the values to 0..3, so four distinct ones mean that each was
    // drawn.
    EXPECT_EQ(ints.size(), 4u);
    EXPECT_TRUE(sawLow);
    EXPECT_FALSE(sawHigh);
    // An empty range yields its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, TheSameSeedGivesTheSameRun) {
    auto draw = [] {
        std::vector<float> v;
        // Adding a float draw to an integer draw makes both overloads matter to the comparison,
        // which is exact.
        for (int i = 0; i < 20; ++i) v.push_back(Random::Range(-5.0f, 5.0f) + static_cast<float>(Random::Range(0, 100)));
        return v;
    };
    Random::InitState(42);
    auto a = draw();
    Random::InitState(42);
    EXPECT_EQ(a, draw());
    Random::InitState(43);
    EXPECT_NE(a, draw());
}

}  // namespace
