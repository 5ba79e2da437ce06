// Guns, the weapon set and blasts without the game's hooks: hitscan damage
// through body parts, the whole blow handed to the hooks, semi-auto against full auto, shotgun pellets, the
// magazine and reserve, weapon cycling over the owned list, the C4 hands,
// the scope from the zoom slider, grenades and chained barrels, the
// helicopter's own parts, and an enemy's sight.

#include "FrameworkFixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/Blast.h"
#include "platform/framework/FrameworkHooks.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"

using namespace rifle;

// Fires guns through the input and frames, as a player would, and sets off blasts, weapon changes
// and the C4 by direct calls, then reads shot counters, health and scene objects. A shot or blast
// reaches a character through a body part and passes the damage hook on its way. Weapon changes,
// reloads, the scope and the C4 take time, so the tests run the scene past each delay before they
// look. The hooks are shared by the whole program, and the test that sets one puts the old set
// back.
class WeaponsTest : public FrameworkFixture {};

// The magazine holds five rounds. The head shot leaves 100 - 75 = 25 health and four rounds; the
// long press then spends those four, and the count stays at five shots once the magazine is empty.
TEST_F(WeaponsTest, HitscanGoesThroughTheBodyPartAndFullAutoKeepsFiring) {
    LoadArena(EnemyObject("Guard", "[0, 0, 10]"));
    auto* cd = Get<CharacterDamage>("/Guard");
    AimAt(Obj("/Guard/Head")->transform()->position());
    Press("Fire");
    EXPECT_EQ(rifle_()->shotsFired(), 1);
    EXPECT_FLOAT_EQ(cd->hitPoints, 100 - 25 * 3);  // a head shot
    EXPECT_EQ(rifle_()->bulletsLeft, 4);

    AimAt(Obj("/Guard/Torso")->transform()->position());
    Press("Fire", 30);  // held half a second at 10 shots a second: the rest of the magazine
    EXPECT_EQ(rifle_()->bulletsLeft, 0);
    EXPECT_TRUE(cd->dead());
    EXPECT_EQ(rifle_()->shotsFired(), 5);
}

// The hooks see the blow as it left the gun or the blast, with only the
// body part's own body, force and multiplier put in.
TEST_F(WeaponsTest, AShotAndABlastReachTheHooksWhole) {
    LoadArena(EnemyObject("Guard", "[0, 0, 10]", "Enemy", 0, 1000) + ", " + EnemyObject("Far", "[20, 0, 10]", "Enemy", 0, 1000));
    std::vector<Blow> seen;
    const FrameworkHooks saved = Hooks();
    Hooks().onCharacterHurt = [&](CharacterDamage&, const Blow& b) { seen.push_back(b); };
    GameObject* me = Obj("/Player");
    const Vec3 eye = Obj("/Player/Camera")->transform()->position();
    const Vec3 head = Obj("/Guard/Head")->transform()->position();
    AimAt(head);
    Press("Fire");
    const Vec3 centre{20, 1, 8};
    Blast(Blow{.damage = 100, .attackerPos = centre, .attacker = me, .isPlayer = true, .bodyForce = 7}, 4);
    // Restored before the first ASSERT, which would leave the test at once on failure. The hook
    // holds a reference to the local list, so it must not outlive this test.
    Hooks() = saved;

    // One blow for each attack: the blast counts the far character once though it has a head and a
    // torso, and the guard, 20 m to the side, is outside its radius of 4.
    ASSERT_EQ(seen.size(), 2u);
    const Blow& shot = seen[0];
    EXPECT_FLOAT_EQ(shot.damage, 25 * 3);
    EXPECT_EQ(shot.attacker, me);
    EXPECT_TRUE(shot.isPlayer);
    EXPECT_FALSE(shot.isExplosion);
    EXPECT_NEAR(glm::length(shot.attackerPos - eye), 0, 1e-4f);
    EXPECT_GT(glm::dot(shot.attackDir, glm::normalize(head - eye)), 0.999f);
    EXPECT_EQ(shot.hitBody, Get<Rigidbody>("/Guard/Head"));
    // A shot takes its force from the body part it strikes, while the blast below keeps the 7 its
    // caller gave.
    EXPECT_FLOAT_EQ(shot.bodyForce, Get<LocationDamage>("/Guard/Head")->bodyForce);

    const Blow& blast = seen[1];
    const Vec3 far = Obj("/Far")->transform()->position();
    // Damage falls in a straight line from the centre to nothing at the radius, measured to the
    // character's own position and not to the part struck. From (20, 1, 8) to (20, 0, 10) is about
    // 2.24 m, so 100 * (1 - 2.24 / 4) is about 44.
    EXPECT_FLOAT_EQ(blast.damage, 100 * (1 - glm::length(far - centre) / 4));
    EXPECT_EQ(blast.attacker, me);
    EXPECT_TRUE(blast.isPlayer);
    // The caller did not set this flag; Blast marks the blow itself.
    EXPECT_TRUE(blast.isExplosion);
    EXPECT_EQ(blast.attackerPos, centre);
    EXPECT_GT(glm::dot(blast.attackDir, glm::normalize(far - centre)), 0.999f);
    // Either part may carry the blow, so the test does not depend on which one the blast picks.
    EXPECT_TRUE(blast.hitBody == Get<Rigidbody>("/Far/Torso") || blast.hitBody == Get<Rigidbody>("/Far/Head"));
    EXPECT_FLOAT_EQ(blast.bodyForce, 7);
}

// Starts with 5 rounds loaded and 7 in reserve. The first reload moves 5 and leaves 2, the second
// can move just those 2, so the magazine ends part full.
TEST_F(WeaponsTest, AnEmptyMagazineReloadsFromTheReserveUntilItRunsDry) {
    LoadArena("");
    WeaponBehavior* w = rifle_();
    AimAt({0, 0, 30});
    Press("Fire", 40);
    EXPECT_EQ(w->bulletsLeft, 0);
    EXPECT_EQ(w->ammo, 7);
    Press("Fire");  // dry: starts the reload
    EXPECT_TRUE(w->isReloading);
    // A gun that is reloading refuses to fire, even when asked directly and not through the input.
    EXPECT_FALSE(w->Fire());
    Seconds(1.1f);
    EXPECT_FALSE(w->isReloading);
    EXPECT_EQ(w->bulletsLeft, 5);
    EXPECT_EQ(w->ammo, 2);
    Press("Fire", 40);
    Press("Reload");
    Seconds(1.1f);
    EXPECT_EQ(w->bulletsLeft, 2);
    EXPECT_EQ(w->ammo, 0);
    // There is room for three more rounds, so the refusal comes from the empty reserve and not
    // from a full magazine.
    EXPECT_FALSE(w->StartReload());
}

TEST_F(WeaponsTest, SemiAutoFiresOncePerPressAndAShotgunShotIsEightPellets) {
    // The slab is 4 m wide and stands 4 m off, so that all eight pellets land on it, and its 1000
    // points let it outlast the 80 they take.
    LoadArena(R"({"name": "Target", "position": [0, 1.65, 4], "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]},
                  {"type": "ExplosiveObject", "hitPoints": 1000, "explosionPoolIndex": -1}]})");
    weapons()->SelectWeapon(2);
    // Selecting a weapon starts a change that takes time; the shotgun is in hand only after it.
    Seconds(0.6f);
    ASSERT_EQ(weapons()->weaponInHand(), 2);
    auto* gun = Get<WeaponBehavior>("/Player/Camera/Weapons/Shotgun");
    AimAt({0, 1.65f, 4});
    Press("Fire", 120);  // held two seconds: still one shot
    EXPECT_EQ(gun->shotsFired(), 1);
    EXPECT_FLOAT_EQ(Get<ExplosiveObject>("/Target")->hitPoints, 1000 - 8 * 10);
    Press("Fire");
    EXPECT_EQ(gun->shotsFired(), 2);
}

// Three numbers are in play: temp is a place in the owned list, currentWeapon the store gun found
// there, and weaponTarget that gun plus one, since weapon 0 is empty hands.
TEST_F(WeaponsTest, CyclingWalksTheOwnedListAndSelectsTheWeaponAboveEachEntry) {
    LoadArena("");
    PlayerWeapons* w = weapons();
    w->purchaseWeaponList = {0, 1};  // store guns 0 and 1: weapons 1 and 2
    w->temp = 1;
    w->CycleWeapon();  // the last entry: back to the first, gun 0, so weapon 1
    EXPECT_EQ(w->temp, 0);
    EXPECT_EQ(w->currentWeapon, 0);
    EXPECT_EQ(w->weaponTarget(), 1);
    Seconds(0.6f);
    w->CycleWeapon();  // gun 1: weapon 2
    EXPECT_EQ(w->currentWeapon, 1);
    EXPECT_EQ(w->weaponTarget(), 2);
    // weaponTarget changes at once, but weaponInHand and the active models follow when the change
    // is done.
    Seconds(0.6f);
    EXPECT_EQ(w->weaponInHand(), 2);
    EXPECT_TRUE(Obj("/Player/Camera/Weapons/Shotgun")->activeSelf());
    EXPECT_FALSE(Obj("/Player/Camera/Weapons/Rifle")->activeSelf());
    // Gun 2 would be weapon 3, which this player does not have. With one entry temp stays at 0, so
    // the target of 1 comes from the wrap alone.
    w->purchaseWeaponList = {2};  // above the last weapon: wraps to the lowest that cycles
    w->temp = 0;
    w->CycleWeapon();
    EXPECT_EQ(w->weaponTarget(), 1);
}

TEST_F(WeaponsTest, TheC4ComesOutOnEmptyHandsAfterASecondAndGoesBackToTheGun) {
    LoadArena(R"({"name": "Charge", "active": false, "components": [{"type": "Animator"}]})");
    PlayerWeapons* w = weapons();
    w->C4 = Obj("/Charge");
    w->C4On();
    EXPECT_TRUE(w->isC4Activiting);
    // Checked on both sides of the one-second delay: at 0.9 s the hands are empty and the charge
    // still hidden, at 1.1 s it is out.
    Seconds(0.9f);
    EXPECT_EQ(w->weaponInHand(), 0);
    EXPECT_FALSE(Obj("/Charge")->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(Obj("/Charge")->activeSelf());
    // Putting the charge away hides it in the same call, while the gun needs the usual change time
    // to come back.
    w->C4Off();
    EXPECT_FALSE(w->isC4Activiting);
    EXPECT_FALSE(Obj("/Charge")->activeSelf());
    Seconds(0.6f);
    EXPECT_EQ(w->weaponInHand(), 1);
    // The next-weapon input still cycles while the C4 is in hand.
    w->C4On();
    // Waits until the charge is out, so that the press meets the C4 in hand and not the change
    // towards it.
    Seconds(1.1f);
    const int before = w->temp;
    Press("NextWeapon");
    EXPECT_NE(w->temp, before);
    EXPECT_NE(w->weaponTarget(), 0);
}

// Zooming has two stages: zoomHold and the narrower view follow the slider soon, the scope and the
// hidden model only after the delay.
TEST_F(WeaponsTest, TheScopeShowsHalfASecondAfterTheSliderMovesAndHidesTheModels) {
    LoadArena(R"({"name": "Zoom", "components": [{"type": "RectTransform"}, {"type": "Slider", "minValue": 0, "maxValue": 50}]},
                 {"name": "Model"})");
    auto* in = Get<InputControl>("/Player");
    auto* slider = Get<Slider>("/Zoom");
    in->zoomSliderValue = slider;
    WeaponBehavior* w = rifle_();
    w->sniperModel = Obj("/Model");
    slider->SetValue(30);
    Seconds(0.3f);
    EXPECT_FALSE(w->isScopeShow);
    EXPECT_TRUE(in->zoomHold);
    // The view narrows as the slider rises: its maximum less its value, plus 10, here 30.
    EXPECT_FLOAT_EQ(w->zoomFieldOfView(), 50 - 30 + 10);
    Seconds(0.3f);
    EXPECT_TRUE(w->isScopeShow);
    EXPECT_FALSE(Obj("/Model")->activeSelf());
    slider->SetValue(0);
    Frames(1);
    EXPECT_FALSE(w->isScopeShow);
    EXPECT_FALSE(in->zoomHold);
    // Leaving the zoom puts the whole delay back, so the next zoom waits its full half second
    // again.
    EXPECT_FLOAT_EQ(w->zoomDely, 0.5f);
    EXPECT_TRUE(Obj("/Model")->activeSelf());
}

TEST_F(WeaponsTest, AGrenadeKillsTwoStandingTogetherAndBarrelsSetEachOtherOff) {
    LoadArena(EnemyObject("A", "[0, 0, 10]") + ", " + EnemyObject("B", "[1, 0, 10.5]") + ", " +
              R"({"name": "Barrel1", "position": [10, 0.5, 0], "components": [{"type": "CapsuleCollider"},
                   {"type": "ExplosiveObject", "hitPoints": 30, "radius": 5, "explosionPoolIndex": -1}]},
                 {"name": "Barrel2", "position": [13, 0.5, 0], "components": [{"type": "CapsuleCollider"},
                   {"type": "ExplosiveObject", "hitPoints": 30, "radius": 5, "explosionPoolIndex": -1}]},
                 {"name": "FarBarrel", "position": [25, 0.5, 0], "components": [{"type": "CapsuleCollider"},
                   {"type": "ExplosiveObject", "hitPoints": 30, "radius": 5, "explosionPoolIndex": -1}]})");
    // The grenade bursts within a metre of both characters. The nearest barrel is about 14 m away,
    // well outside the radius of 7, so the barrels are whole when the second half starts.
    EXPECT_EQ(Blast(Blow{.damage = 250, .attackerPos = {0.5f, 0.3f, 10.2f}, .attacker = Obj("/Player"), .isPlayer = true,
                         .bodyForce = 10},
                    7),
              2);
    EXPECT_TRUE(Get<CharacterDamage>("/A")->dead());
    EXPECT_TRUE(Get<CharacterDamage>("/B")->dead());

    // 40 damage is more than the first barrel's 30 points. The second stands 3 m from it, inside
    // the radius of 5, and goes too; the last is 12 m beyond that and is spared.
    DealDamage(Obj("/Barrel1"), Blow{.damage = 40, .attackDir = {1, 0, 0}, .isPlayer = true});
    Seconds(1);
    EXPECT_EQ(Obj("/Barrel1"), nullptr);
    EXPECT_EQ(Obj("/Barrel2"), nullptr);
    ASSERT_NE(Obj("/FarBarrel"), nullptr);
    EXPECT_FALSE(Get<ExplosiveObject>("/FarBarrel")->detonated());
}

TEST_F(WeaponsTest, AHelicopterKeepsItsBarInStepAndLosesItsRotorWhenItBlows) {
    // The sound must be in the test's content folder before the arena loads, since the helicopter
    // names it and the test later expects it to play.
    std::filesystem::create_directories(content_ / "assets" / "sounds");
    std::filesystem::copy_file(std::string(RIFLEMAN_CONTENT_DIR) + "/assets/sounds/test_tone.wav",
                               content_ / "assets" / "sounds" / "test_tone.wav");
    LoadArena(R"({"name": "Heli", "tag": "heli", "position": [0, 20, 30], "components": [{"type": "BoxCollider"},
                  {"type": "AudioSource"},
                  {"type": "ExplosiveObject", "hitPoints": 100, "isheli": true, "uperfan": "/Heli/Rotor", "source": "/Heli",
                   "healthbarPannel": "/Bar", "heliHeatlh": "/Bar", "destroyOnDetonate": false, "detonationDelay": 0,
                   "explosionPoolIndex": -1, "heliexplosionSound": "sounds/test_tone.wav"}],
                  "children": [{"name": "Rotor", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]}]},
                 {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]})");
    auto* heli = Get<ExplosiveObject>("/Heli");
    auto* bar = Get<Slider>("/Bar");
    // The scene gives the slider no range or value, so both were filled in from the helicopter's
    // hitPoints.
    EXPECT_FLOAT_EQ(bar->maxValue(), 100);
    EXPECT_FLOAT_EQ(bar->value(), 100);
    heli->ApplyDamage(40);
    EXPECT_FLOAT_EQ(bar->value(), 60);
    // The last 60 points go, and with a detonationDelay of 0 it blows within this call; no frame
    // is run before the checks.
    heli->ApplyDamage(60);
    EXPECT_TRUE(heli->detonated());
    EXPECT_FALSE(Get<MeshRenderer>("/Heli/Rotor")->enabled());
    EXPECT_FALSE(Obj("/Bar")->activeSelf());
    EXPECT_TRUE(Get<AudioSource>("/Heli")->isPlaying());
    EXPECT_NE(engine().FindAny("/Heli"), nullptr);  // the wreck stays
}

TEST_F(WeaponsTest, AnEnemySeesThePlayerInTheOpenButNotBehindAWall) {
    // The line from the player at the origin to the hidden enemy crosses z = 10 at x = 6 * 10 /
    // 14, about 4.3, inside the wall's span of 3.5 to 7.5. The other enemy stands on the opposite
    // side with nothing between.
    LoadArena(EnemyObject("Open", "[-4, 0, 12]") + ", " + EnemyObject("Hidden", "[6, 0, 14]") +
              R"(, {"name": "Wall", "position": [5.5, 1.5, 10], "components": [{"type": "BoxCollider", "size": [4, 3, 0.5]}]})");
    Seconds(0.5f);
    EXPECT_TRUE(Get<AI>("/Open")->targetVisible);
    EXPECT_EQ(Get<AI>("/Open")->state(), AIState::Attack);
    EXPECT_FALSE(Get<AI>("/Hidden")->targetVisible);
    EXPECT_EQ(Get<AI>("/Hidden")->state(), AIState::Patrol);
}

namespace {

// Each shot leaves a flash at the muzzle (carried with the gun) and a
// tracer; each hit the impact of what it met: its Surface, a character's
// flesh, or the scene's default.
TEST_F(WeaponsTest, ShotsLeaveAFlashATracerAndTheImpactOfWhatTheyHit) {
    // Each template is a bare object with a name, which is enough to count its copies. They are
    // written before the arena and the rifle ask for them.
    for (const char* t : {"Flash", "Streak", "Spang", "Splat", "Dust"})
        WriteFile(std::string("scenes/templates/") + t + ".template.json", std::string(R"({"name": ")") + t + "\"}");
    LoadArena(EnemyObject("Guard", "[0, 0, 10]") + R"(,
      {"name": "Plate", "position": [6, 1, 10], "components": [{"type": "BoxCollider"}, {"type": "Surface", "kind": "metal"}]},
      {"name": "Crate", "position": [-6, 1, 10], "components": [{"type": "BoxCollider"}]},
      {"name": "Fx", "components": [{"type": "ImpactEffects", "metal": "Spang", "flesh": "Splat", "sand": "Dust", "defaultSurface": "sand"}]})");
    WeaponBehavior* w = rifle_();
    w->muzzleFlash = Template::Get("Flash");
    w->tracer = Template::Get("Streak");
    auto count = [&](const char* name) {
        int n = 0;
        // Returning false keeps the walk going, so that it counts all matches and does not stop at
        // the first.
        engine().Walk([&](GameObject* go) { n += go->name == name; return false; }, true);
        return n;
    };
    // One target for each way of choosing an impact: a character's flesh, a Surface of its own
    // kind, and a plain box that falls back to the default sand.
    const std::pair<const char*, const char*> shots[] = {{"/Guard/Torso", "Splat"}, {"/Plate", "Spang"}, {"/Crate", "Dust"}};
    for (auto [target, effect] : shots) {
        AimAt(Obj(target)->transform()->position());
        Press("Fire");
        // Ten frames are longer than the tenth of a second between rifle shots, so the next press
        // can fire.
        Frames(10);
        EXPECT_EQ(count(effect), 1) << target;
    }
    EXPECT_EQ(count("Flash"), 3);
    EXPECT_EQ(count("Streak"), 3);
    GameObject* flash = engine().FindAny("Flash");
    EXPECT_EQ(flash->transform()->parent(), Obj("/Player/Camera")->transform()) << "no muzzle set: carried with the view";
}

}  // namespace
