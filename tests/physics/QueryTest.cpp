// Rays and sphere overlaps: what they hit, what they skip, and what they
// report about compound bodies, offsets, scales and meshes.

#include <algorithm>

#include "physics/PhysicsFixture.h"

using namespace rifle;

namespace {

// Scenes here are mostly static colliders, queried straight after they are built, without a
// physics step in between.
class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, RayReportsTheNearestHit) {
    GameObject* low = Box("Low", {0, 0.5f, 0}, {2, 1, 2});
    Box("Under", {0, -2, 0}, {2, 1, 2});
    RaycastHit hit;
    // The box top is at y = 1, so the distance is 9 from y = 10. It is measured in world units,
    // not in multiples of the direction, which has length 2 here.
    ASSERT_TRUE(Physics::Raycast({0.2f, 10, 0.3f}, {0, -2, 0}, hit));  // direction need not be unit length
    EXPECT_EQ(hit.gameObject, low);
    EXPECT_EQ(hit.collider, low->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // With no Rigidbody the hit's transform is the collider's own; under a body it is the body's,
    // as the compound test below shows.
    EXPECT_EQ(hit.transform, low->transform());
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.point, Vec3(0.2f, 1, 0.3f)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, Vec3(0, 1, 0)), 0, 1e-3f);

    // The top is 9 away, just beyond the limit of 8.5.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 8.5f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}, hit));         // away from everything
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}, hit));         // no direction
}

// Bit n of the mask stands for layer n. The back box stays on layer 9, so only the front layer and
// the mask vary.
struct MaskCase {
    const char* name;
    int frontLayer;
    int mask;
    const char* expected;  // "" for no hit
};

class RayMaskTest : public PhysicsFixture, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, LayerMaskPicksWhatTheRayCanHit) {
    // Both boxes lie on the ray, with Front nearer. Back can be the answer only when the mask
    // removes Front.
    Box("Front", {0, 0, 2}, {1, 1, 1})->layer = GetParam().frontLayer;
    Box("Back", {0, 0, 5}, {1, 1, 1})->layer = 9;
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, GetParam().mask);
    // The hit is read only when the ray found something.
    EXPECT_EQ(got ? hit.gameObject->name : "", GetParam().expected);
}

// The last argument turns the case name into the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Masks, RayMaskTest,
    ::testing::Values(MaskCase{"all", 8, Physics::kAllLayers, "Front"},
                      MaskCase{"skipFront", 8, ~(1 << 8), "Back"},
                      MaskCase{"onlyFront", 8, 1 << 8, "Front"},
                      MaskCase{"neither", 8, 1 << 3, ""},
                      // The default mask leaves out "Ignore Raycast"; an explicit one does not.
                      MaskCase{"ignoreRaycastByDefault", Physics::kIgnoreRaycastLayer, Physics::kDefaultRaycastLayers, "Back"},
                      MaskCase{"ignoreRaycastWhenAsked", Physics::kIgnoreRaycastLayer, Physics::kAllLayers, "Front"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaysSkipTriggersUnlessAsked) {
    Box("Zone", {0, 0, 2}, {1, 1, 1}, true);
    Box("Wall", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name, "Wall");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Physics::kAllLayers, true));
    EXPECT_EQ(hit.gameObject->name, "Zone");
    // RaycastAll leaves triggers out by default too, so only the wall is counted.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
}

TEST_F(QueryTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    // A closed mesh box: the ray crosses two of its faces but it is one collider.
    GameObject* mesh = Make("MeshBox", {0, 0, 6});
    auto* mc = mesh->AddComponent<MeshCollider>();
    std::vector<Vec3> v;
    std::vector<int> idx;
    // Bits 0, 1 and 2 of i choose the sign of x, y and z. Corner 5 is binary 101, which gives
    // (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Twelve triangles, two per side, wound counter-clockwise as seen from outside. Keep that
    // order when editing, so that the faces point outwards.
    idx = {0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    mc->SetVertices(v);
    mc->SetTriangles(idx);
    // The objects are created in the order mesh, far, near, so a result in creation order would
    // fail the checks below.
    Box("Far", {0, 0, 9}, {1, 1, 1});
    Ball("Near", {0, 0, 3}, 0.5f);

    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name, "Near");
    EXPECT_EQ(hits[1].gameObject->name, "MeshBox");
    EXPECT_EQ(hits[2].gameObject->name, "Far");
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    // The mesh reports its near face at 6 - 0.5 = 5.5, not the far one at 6.5.
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
}

TEST_F(QueryTest, CentreAndScaleShapeTheCollider) {
    GameObject* raised = Box("Raised", {0, 0, 0}, {1, 1, 1});
    // The offset moves the collider but not the object: the centre is at y = 1 and half the height
    // is 0.5, so the top is at 1.5.
    raised->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    GameObject* wide = Box("Wide", {10, 0, 0}, {1, 1, 1});
    // Scale multiplies the size. The box spans x from 8 to 12 and its top is at y = 1, so a ray at
    // 11.8 would miss the unscaled box.
    wide->transform()->SetLocalScale({4, 2, 1});
    wide->GetComponent<BoxCollider>()->Rebuild();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({11.8f, 10, 0}, {0, -1, 0}, hit));  // inside the 4-wide box
    EXPECT_EQ(hit.gameObject, wide);
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);

    // Field changes show at the next query.
    raised->GetComponent<BoxCollider>()->SetSize({1, 3, 1});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // Half the new height added to the centre offset: 1 + 1.5 = 2.5.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST_F(QueryTest, CollidersOnChildrenAreOneBodyAndAnswerForThemselves) {
    Floor();
    GameObject* cart = Make("Cart", {0, 3, 0});
    Rigidbody* rb = Body(cart);
    GameObject* left = Box("Left", {-1, 3, 0}, {1, 1, 1});
    GameObject* right = Box("Right", {1, 3.5f, 0}, {1, 1, 1});
    // Static colliders until they are moved under the body (seen at the next step).
    left->transform()->SetParent(cart->transform());
    right->transform()->SetParent(cart->transform());
    // The step hands the two colliders over to the cart's body; the count below depends on it.
    Steps(1);
    ASSERT_EQ(rb->colliders().size(), 2u);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-1, 10, 0}, {0, -1, 0}, hit));
    // gameObject and collider name the part that was hit, while rigidbody and transform belong to
    // the whole cart.
    EXPECT_EQ(hit.gameObject, left);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, cart->transform());
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, right);

    // The sphere lies inside the right box. The left one ends at x = -0.5, so the shared body must
    // not bring it into the result.
    std::vector<Collider*> found = Physics::OverlapSphere({1, 3.5f, 0}, 0.2f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), right);

    // The children ride on the body and keep their places on it.
    Seconds(3);
    // The lower box hits the floor after about 0.7 s, so three seconds leave time to land. A unit
    // box cannot rest with its centre below 0.5, and 0.4 leaves some slack.
    EXPECT_LT(cart->transform()->position().y, 2);
    EXPECT_GT(right->transform()->position().y, 0.4f);
    EXPECT_GT(left->transform()->position().y, 0.4f);
    // The distance between the parts stays the same however the cart tips over on its uneven
    // underside.
    EXPECT_NEAR(glm::distance(left->transform()->position(), right->transform()->position()),
                glm::distance(Vec3(-1, 3, 0), Vec3(1, 3.5f, 0)), 1e-3f);
}

TEST_F(QueryTest, OverlapSphereFindsWhatIsInsideOrTouchingButNotANearMiss) {
    Ball("Inside", {0, 0, 0}, 0.5f);
    Box("Touching", {1.9f, 0, 0}, {1, 1, 1});  // face at 1.4, inside a radius of 1.5
    Ball("NearMiss", {0, 2.1f, 0}, 0.5f);      // 0.1 beyond
    Box("Zone", {0, -1.5f, 0}, {1, 1, 1}, true);
    Box("OtherLayer", {-1.5f, 0, 0}, {1, 1, 1})->layer = 7;

    // Sorting by name keeps the checks independent of the order in which colliders are returned.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f)), (std::vector<std::string>{"Inside", "OtherLayer", "Touching"}));
    // Clearing bit 7 drops only the box on layer 7.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f, ~(1 << 7))), (std::vector<std::string>{"Inside", "Touching"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f, Physics::kAllLayers, true)),
              (std::vector<std::string>{"Inside", "OtherLayer", "Touching", "Zone"}));
    // A radius of zero finds nothing, even with the point inside a collider.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0).empty());
}

TEST_F(QueryTest, BadMeshIndicesAreLoggedAndTheColliderTakesNoPart) {
    LogCapture cap;
    GameObject* go = Make("Broken", {0, 0, 0});
    auto* mc = go->AddComponent<MeshCollider>();
    // Three vertices allow the indices 0 to 2, so 7 is out of range.
    mc->SetVertices({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}});
    mc->SetTriangles({0, 1, 7});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "MeshCollider on /Broken: triangle index 7"));

    // Setting valid indices brings the same collider back. The order 0, 2, 1 turns the face up,
    // towards the ray.
    mc->SetTriangles({0, 2, 1});
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
}

}  // namespace
