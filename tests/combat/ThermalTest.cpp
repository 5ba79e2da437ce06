// Thermal vision: the switch shows its overlay and every enemy swaps its
// body for the glowing mesh, and back.

#include "CombatFixture.h"
#include "combat/CameraEffect.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "state/GlobalConstant.h"

using namespace rifle;

namespace {

// The fixture's scene is small enough to know by heart: one effect, one overlay and one enemy with
// two bodies. It begins switched off, with Overlay inactive and Hot's renderer disabled.
class ThermalTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        LoadScene(R"({"objects": [
          {"name": "Effect", "components": [{"type": "CameraEffect", "m_Enable": false, "nightVision": "/Overlay"}]},
          {"name": "Overlay", "active": false},
          {"name": "Enemy", "components": [{"type": "ThermalVissionListner", "body": "/Enemy/Body", "body_thermal": "/Enemy/Hot"}],
           "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]},
                        {"name": "Hot", "components": [{"type": "SkinnedMeshRenderer", "enabled": false}]}]}]})");
        effect_ = Get<CameraEffect>("Effect");
    }
    // The four facts must agree: for on = true the flag, Overlay and Hot read true while Body
    // reads false. FindAny has to reach Overlay even while it is inactive, or the off case would
    // have no object to ask.
    void Expect(bool on) {
        EXPECT_EQ(GlobalConstant::isThermalEffect, on);
        EXPECT_EQ(engine().FindAny("Overlay")->activeSelf(), on);
        EXPECT_EQ(Get<SkinnedMeshRenderer>("Body")->enabled(), !on);
        EXPECT_EQ(Get<SkinnedMeshRenderer>("Hot")->enabled(), on);
    }
    CameraEffect* effect_ = nullptr;
};

TEST_F(ThermalTest, SwitchShowsOverlayAndGlowingMeshesAndBack) {
    // Both scripts run before the first check, so it sees the state they settle on, not just what
    // the scene text set.
    Frames(2);
    Expect(false);
    effect_->m_Enable = true;
    Frames(2);  // the listeners follow within a frame
    Expect(true);
    effect_->m_Enable = false;
    Frames(2);
    Expect(false);
}

}  // namespace
