/*
 * Keeps the player's weapons, moving from one to the next over several frames, and throws grenades
 * beside them. SelectWeapon only records the target and starts the clock; Update then swaps the
 * shown object halfway and settles inHand_ at the end. CycleWeapon, C4On and C4Off all go through
 * SelectWeapon. Grenades run on their own clock, from GrenadeInput to ThrowGrenade. Where the game
 * sets hooks, they replace the local grenade count, the owned list and the starting weapon.
 */
#include "platform/framework/PlayerWeapons.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/FrameworkHooks.h"
#include "platform/framework/Grenade.h"
#include "platform/framework/InputControl.h"
#include "platform/framework/SmoothMouseLook.h"
#include "platform/framework/WeaponBehavior.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace rifle {

RIFLEMAN_COMPONENT(PlayerWeapons);

void PlayerWeapons::Describe(TypeInfo<PlayerWeapons>& t) {
    t.field("C4", &PlayerWeapons::C4)
        .field("C4anim", &PlayerWeapons::C4anim)
        .field("isC4Activiting", &PlayerWeapons::isC4Activiting)
        .field("purchaseWeaponList", &PlayerWeapons::purchaseWeaponList)
        .field("temp", &PlayerWeapons::temp)
        .field("firstWeapon", &PlayerWeapons::firstWeapon)
        .field("currentWeapon", &PlayerWeapons::currentWeapon)
        .field("weaponOrder", &PlayerWeapons::weaponOrder)
        .field("grenadeWeapon", &PlayerWeapons::grenadeWeapon)
        .field("switchTime", &PlayerWeapons::switchTime)
        .field("grenadeStock", &PlayerWeapons::grenadeStock)
        .field("grenadeTemplate", &PlayerWeapons::grenadeTemplate)
        .field("grenadeThrowSpeed", &PlayerWeapons::grenadeThrowSpeed)
        .field("grenadePullTime", &PlayerWeapons::grenadePullTime)
        .field("player", &PlayerWeapons::player)
        .field("input", &PlayerWeapons::input)
        .field("look", &PlayerWeapons::look)
        .operation("C4On", &PlayerWeapons::C4On)
        .operation("C4Off", &PlayerWeapons::C4Off)
        .operation("ShowC4", &PlayerWeapons::ShowC4)
        .operation("SelectWeapon", &PlayerWeapons::SelectWeapon)
        .operation("CycleWeapon", &PlayerWeapons::CycleWeapon);
}

void PlayerWeapons::Awake() {
    // The player is looked up first because the input and the look are then sought on its object,
    // and only without a player in the parents.
    if (!player) player = GetComponentInParent<FPSPlayer>();
    if (!input) input = player ? player->GetComponent<InputControl>() : GetComponentInParent<InputControl>();
    if (!look) look = player ? player->GetComponent<SmoothMouseLook>() : GetComponentInParent<SmoothMouseLook>();
}

int PlayerWeapons::grenadesLeft() const { return Hooks().grenadesLeft ? Hooks().grenadesLeft() : localGrenades_; }

namespace {
// Reads and writes meet in the same count only if the game sets both this hook and grenadesLeft,
// or neither.
void SetGrenades(int& local, int n) {
    if (Hooks().setGrenadesLeft) Hooks().setGrenadesLeft(n);
    else local = n;
}
// Null for an index out of range, an empty slot or an object with no WeaponBehavior, so callers
// may pass -1.
WeaponBehavior* WeaponAt(const std::vector<Ref<GameObject>>& order, int i) {
    if (i < 0 || i >= static_cast<int>(order.size()) || !order[i]) return nullptr;
    return order[i]->GetComponent<WeaponBehavior>();
}
}  // namespace

void PlayerWeapons::Start() {
    SetGrenades(localGrenades_, Hooks().grenadesAtStart ? Hooks().grenadesAtStart() : grenadeStock);
    if (Hooks().ownedWeapons) {
        // The game's list replaces the scene's; with no hook and an empty list, every slot is
        // listed.
        purchaseWeaponList = Hooks().ownedWeapons();
    } else if (purchaseWeaponList.empty()) {
        for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) purchaseWeaponList.push_back(i);
    }
    if (Hooks().startWeapon) firstWeapon = Hooks().startWeapon();
    temp = firstWeapon;
    // Carried reads haveWeapon as it stands before the loop below sets it; a first weapon that
    // fails starts the player on slot 0.
    const int start = Carried(firstWeapon) ? firstWeapon : 0;
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        if (WeaponBehavior* w = WeaponAt(weaponOrder, i)) {
            w->haveWeapon = true;
            w->bulletsLeft = w->bulletsPerClip;
            w->ammo = w->maxAmmo;
        }
    currentWeapon = start;
    ShowOnly(start);
    // The starting weapon is in hand at once, with no switch to wait for.
    inHand_ = target_ = start;
    if (C4) C4->SetActive(false);
}

bool PlayerWeapons::Carried(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return false;
    if (index == 0) return true;  // the empty hands
    WeaponBehavior* w = WeaponAt(weaponOrder, index);
    return w && w->haveWeapon;
}

bool PlayerWeapons::TakesPartInCycling(int index) const {
    // A grenadeWeapon of -1 matches no slot. Slot 0 stays out of the cycle too when it has no
    // WeaponBehavior.
    if (index == grenadeWeapon) return false;
    WeaponBehavior* w = WeaponAt(weaponOrder, index);
    return w && w->cycleSelect && w->haveWeapon;
}

void PlayerWeapons::ShowOnly(int index) {
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        if (weaponOrder[i]) weaponOrder[i]->SetActive(i == index);
}

WeaponBehavior* PlayerWeapons::CurrentWeaponBehavior() const {
    // Null for the whole switch, though inHand_ still names the old weapon during the first half.
    if (switching_) return nullptr;
    return WeaponAt(weaponOrder, inHand_);
}

void PlayerWeapons::SelectWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) {
        Log::Error("PlayerWeapons: no weapon " + std::to_string(index));
        return;
    }
    // The weapon in hand may still be chosen during a switch, which turns the switch back to it.
    if (index == inHand_ && !switching_) return;
    // During a switch only the target changes: the clock runs on and Holster is not triggered
    // again.
    target_ = index;
    if (!switching_) {
        // The gun in hand goes down while the switch lowers it.
        if (inHand_ >= 0 && inHand_ < static_cast<int>(weaponOrder.size()) && weaponOrder[inHand_])
            if (Animator* a = weaponOrder[inHand_]->GetComponentInChildren<Animator>(); a && a->isActiveAndEnabled()) a->SetTrigger("Holster");
        switching_ = true;
        lowered_ = false;
        switchClock_ = 0;
    }
}

void PlayerWeapons::CycleWeapon() {
    if (Hooks().ownedWeapons) purchaseWeaponList = Hooks().ownedWeapons();
    if (purchaseWeaponList.empty()) return;
    const int last = static_cast<int>(purchaseWeaponList.size()) - 1;
    // With three entries, 0 goes to 1 and 2 goes back to 0. Testing for at or past the last entry
    // also covers a list that has become shorter since the last press.
    temp = (temp >= last || temp < 0) ? 0 : temp + 1;
    currentWeapon = purchaseWeaponList[temp];
    int pick = -1;
    // The first match ends both loops, so the second, from slot 0, matters only when nothing above
    // currentWeapon takes part.
    for (int i = currentWeapon + 1; i < static_cast<int>(weaponOrder.size()) && pick < 0; ++i)
        if (TakesPartInCycling(i)) pick = i;
    for (int i = 0; i < static_cast<int>(weaponOrder.size()) && pick < 0; ++i)
        if (TakesPartInCycling(i)) pick = i;
    // With no match the hand stays as it is, though temp and currentWeapon have moved on.
    if (pick >= 0) SelectWeapon(pick);
}

void PlayerWeapons::C4On() {
    // Back to what was in hand when the charge is put away.
    c4Return_ = switching_ ? target_ : inHand_;
    // Comes after c4Return_ is taken, because this call changes target_.
    SelectWeapon(0);
    isC4Activiting = true;
    // One second outlasts the default switchTime of 0.5, so the hands are up before the charge
    // appears.
    Invoke("ShowC4", 1.0f);
}

void PlayerWeapons::ShowC4() {
    if (C4) C4->SetActive(true);
}

void PlayerWeapons::C4Off() {
    if (C4) C4->SetActive(false);
    isC4Activiting = false;
    // c4Return_ is -1 until C4On has run; currentWeapon serves then.
    SelectWeapon(c4Return_ >= 0 ? c4Return_ : currentWeapon);
}

void PlayerWeapons::Update() {
    const float dt = Time::deltaTime;
    if (switching_) {
        switchClock_ += dt;
        // With a switchTime of 0.5 the objects swap at 0.25 s and the switch ends at 0.5 s. One
        // long frame may pass both tests and still ends correctly, as they run in order.
        if (!lowered_ && switchClock_ >= switchTime * 0.5f) {
            lowered_ = true;
            ShowOnly(target_);
            inHand_ = -1;
        }
        if (switchClock_ >= switchTime) {
            switching_ = false;
            // Shown again because SelectWeapon may have changed the target since the halfway swap.
            ShowOnly(target_);
            inHand_ = target_;
        }
    }
    // The pull is counted down before new input is read, so a fresh pull loses no time to this
    // frame, and a button still held can start the next pull in the frame a throw leaves.
    if (grenadePull_ > 0) {
        grenadePull_ -= dt;
        if (grenadePull_ <= 0) ThrowGrenade();
    }
    GrenadeInput();
    if (input && input->nextWeaponPress) CycleWeapon();
}

void PlayerWeapons::GrenadeInput() {
    const bool held = input && input->grenadeHold;
    if (!held || grenadePull_ > 0) return;
    if (Hooks().mayThrowGrenade && !Hooks().mayThrowGrenade(*this)) return;
    const int left = grenadesLeft();
    // No off-hand throw starts while the grenade slot itself is in hand or being raised.
    if (left >= 1 && inHand_ != grenadeWeapon && !(switching_ && target_ == grenadeWeapon)) {
        // Above 0 even without a pull time, since a positive clock is what marks a pull; the throw
        // then leaves on the next frame. The grenade is taken from the stock now, not at the
        // throw.
        grenadePull_ = grenadePullTime > 0 ? grenadePullTime : 1e-6f;
        SetGrenades(localGrenades_, left - 1);
        Log::Info(std::to_string(left - 1) + "Garnad");
    } else if (left < 1) {
        // Called on each frame the button is held with none left, not once a press.
        if (Hooks().onGrenadesFinished) Hooks().onGrenadesFinished(*this);
    }
}

void PlayerWeapons::ThrowGrenade() {
    grenadePull_ = 0;
    ++grenadesThrown_;
    if (!grenadeTemplate) return;
    // The throw follows the player's camera, else the main camera, else this object.
    Transform* view = player && player->cameraTransform ? player->cameraTransform.get() : nullptr;
    if (!view) view = Camera::main() ? Camera::main()->transform() : transform();
    Vec3 fwd = view->forward();
    Vec3 at = view->position() + fwd * 0.6f + view->right() * 0.2f;
    GameObject* g = Instantiate(grenadeTemplate, at, view->rotation());
    if (!g) return;
    // Standing still and looking level, the defaults give 14 forward and 2.5 up; a running
    // player's own velocity is added.
    Vec3 vel = fwd * grenadeThrowSpeed + Vec3(0, 2.5f, 0);
    if (player) vel += player->velocity();
    if (auto* gr = g->GetComponent<Grenade>()) {
        // The thrower is set before Throw, so it is in place when the grenade starts. A template
        // with only a Rigidbody gets just the velocity.
        gr->thrower = player ? player->gameObject() : gameObject();
        gr->thrownByPlayer = true;
        gr->Throw(vel);
    } else if (auto* b = g->GetComponent<Rigidbody>()) {
        b->SetVelocity(vel);
    }
}

}  // namespace rifle
