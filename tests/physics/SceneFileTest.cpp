// Scene files set every physics field, and what they build takes part in
// the simulation.

#include <cmath>

#include "physics/PhysicsFixture.h"

using namespace rifle;

namespace {

// Loads whole scenes from JSON text and checks them twice over: field by field against that text,
// then by raycasts and a few seconds of simulation. The first check walks the parsed document and
// looks up each component and field by name, so the scene text itself is the list of expectations.
// The second shows that the values reached the physics world and not just the components. A last
// test feeds in bad values and checks that the error says where they are.
class PhysicsSceneTest : public PhysicsFixture {};

// Numbers within 1e-4, everything else exactly.
bool Same(const Json& a, const Json& b) {
    // A field held as a float does not give back the decimal in the file: 0.2 returns as about
    // 0.200000003. The tolerance also lets an integer 3 match 3.0.
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-4;
    if (a.is_array() && b.is_array()) {
        // Sizes are compared first, so b[i] below stays in range.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    // Strings, booleans and values of different kinds land here, and so do JSON objects, whose
    // inner numbers are therefore compared exactly.
    return a == b;
}

const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "size": [20, 1, 20], "center": [0, 0, 0], "isTrigger": false}]},
  {"name": "Crate", "position": [0, 4, 0], "layer": 8, "components": [
     {"type": "Rigidbody", "mass": 3, "isKinematic": false, "useGravity": true, "drag": 0.5, "angularDrag": 0.2,
      "interpolation": 1, "constraints": 112, "sleepThreshold": 0.2, "velocity": [1, 0, 0], "angularVelocity": [0, 0, 0]},
     {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0]}]},
  {"name": "Zone", "position": [6, 1, 0], "components": [
     {"type": "SphereCollider", "radius": 1.5, "center": [0, 0.5, 0], "isTrigger": true}]},
  {"name": "Post", "position": [-6, 0, 0], "components": [
     {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 1, "center": [0, 1.5, 0], "isTrigger": false}]},
  {"name": "Ramp", "position": [0, 0, 6], "components": [
     {"type": "MeshCollider", "vertices": [[-1, 0, -1], [1, 0, -1], [1, 1, 1], [-1, 1, 1]], "triangles": [0, 2, 1, 0, 3, 2]}]},
  {"name": "Shared", "position": [0, 0, -6], "components": [{"type": "MeshCollider", "mesh": "ramp.json"}]}
]})";

TEST_F(PhysicsSceneTest, SceneFileSetsEveryFieldAndBuildsALiveWorld) {
    // The asset has to exist before the scene that refers to it loads. It rises to 2 where the
    // inline ramp rises to 1, so the rays further down can tell the two meshes apart.
    WriteFile("assets/ramp.json", R"({"vertices": [[-1, 0, -1], [1, 0, -1], [1, 2, 1], [-1, 2, 1]], "triangles": [0, 2, 1, 0, 3, 2]})");
    LoadScene(kScene);

    // Every field written in the file reads back through the registration table.
    Json doc = Json::parse(kScene);
    for (const Json& o : doc["objects"]) {
        // Objects are found by name alone, so names in the scene text have to stay unique. Only
        // component fields are compared in this loop; object keys such as position and layer are
        // not.
        GameObject* go = engine().FindAny(o["name"].get<std::string>());
        ASSERT_NE(go, nullptr);
        for (const Json& cj : o["components"]) {
            Component* c = go->GetComponent(cj["type"].get<std::string>());
            ASSERT_NE(c, nullptr) << cj["type"];
            for (const auto& [key, value] : cj.items()) {
                // The type key picks the component and is not looked up as a field. The mesh key
                // is checked on its own after the loop.
                if (key == "type" || key == "mesh") continue;
                const FieldInfo* f = c->type()->FindField(key);
                ASSERT_NE(f, nullptr) << key;
                EXPECT_TRUE(Same(f->get(*c), value)) << o["name"] << "." << key << " = " << f->get(*c) << ", file says " << value;
            }
        }
    }
    // A mesh that came from an asset reads back as its path, not as the vertices it holds.
    EXPECT_EQ(engine().FindAny("Shared")->GetComponent("MeshCollider")->type()->FindField("mesh")->get(
                  *engine().FindAny("Shared")->GetComponent("MeshCollider")),
              "ramp.json");

    // What the file made is in the world.
    RaycastHit hit;
    // Zone is a trigger, so the ray has to ask for triggers with its last argument. Its top is
    // object height 1 + centre 0.5 + radius 1.5 = 3.
    ASSERT_TRUE(Physics::Raycast({6, 10, 0}, {0, -1, 0}, hit, Physics::kInfinity, Physics::kAllLayers, true));
    EXPECT_EQ(hit.gameObject->name, "Zone");
    EXPECT_NEAR(hit.point.y, 3, 1e-3f);
    // The post reaches 0 + 1.5 + 3 / 2 = 3, which holds only if both the collider's centre and its
    // full height are applied.
    ASSERT_TRUE(Physics::Raycast({-6, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 3, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 6}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);  // half-way up the ramp
    // Half-way up the asset's ramp, which climbs from 0 to 2, the height is 1.
    ASSERT_TRUE(Physics::Raycast({0, 10, -6}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);

    // The crate keeps upright (rotation frozen) and comes to rest on the floor.
    Seconds(3);
    GameObject* crate = engine().FindAny("Crate");
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    // The crate starts at x = 0, so any drift comes from the velocity written in the file. The
    // bound is low because drag and floor friction cut the slide short.
    EXPECT_GT(crate->transform()->position().x, 0.1f);
    EXPECT_NEAR(glm::angle(crate->transform()->rotation()), 0, 1e-3f);
}

TEST_F(PhysicsSceneTest, BadValuesFailTheLoadNamingTheField) {
    std::string error = LoadError(R"({"objects": [{"name": "Post", "components": [
        {"type": "CapsuleCollider", "direction": 3}]}]})");
    // The message must lead from the object's path through component and field to the permitted
    // values, so a scene author can find the mistake from the text alone.
    EXPECT_NE(error.find("object /Post, component CapsuleCollider, field direction: direction is 0 (X), 1 (Y) or 2 (Z)"),
              std::string::npos)
        << error;

    // With a single vertex, index 0 is valid and 1 is the first out of range, so 1 is the index
    // the message has to name.
    WriteFile("assets/bad.json", R"({"vertices": [[0, 0, 0]], "triangles": [0, 1, 2]})");
    error = LoadError(R"({"objects": [{"name": "M", "components": [{"type": "MeshCollider", "mesh": "bad.json"}]}]})");
    EXPECT_NE(error.find("field mesh"), std::string::npos) << error;
    EXPECT_NE(error.find("triangle index 1"), std::string::npos) << error;
}

}  // namespace
