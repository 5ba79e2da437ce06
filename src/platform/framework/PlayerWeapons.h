#pragma once
// The player's weapon set: the weapons in weaponOrder (index 0 is the empty
// hands that C4On switches to), which of them the player owns, switching
// with a short lower-and-raise, cycling over the owned weapons, and the
// off-hand grenade.
//
// Switching: the weapon in hand is lowered for switchTime / 2, then the new
// one raised for switchTime / 2; only one weapon object is shown at a time.
// Cycling (NextWeapon): re-reads the owned list, moves `temp` to the next
// entry (wrapping), sets currentWeapon to it and selects the first carried
// weapon that takes part in cycling with an index above it, wrapping to the
// lowest. The grenade slot never takes part in cycling.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Animator;
class FPSPlayer;
class InputControl;
class SmoothMouseLook;
class WeaponBehavior;

class PlayerWeapons : public Component {
public:
    Ref<GameObject> C4;          // the hand-held charge
    Ref<Animator> C4anim;
    bool isC4Activiting = false;
    std::vector<int> purchaseWeaponList;
    int temp = 0;
    int firstWeapon = 1;
    int currentWeapon = 0;

    std::vector<Ref<GameObject>> weaponOrder;  // each with a WeaponBehavior, except the empty hands
    int grenadeWeapon = -1;      // slot of the hand grenade (outside cycling); -1 none
    float switchTime = 0.5f;

    // Grenades: the stock when no game keeps it, what is thrown and how.
    int grenadeStock = 3;
    Template grenadeTemplate;
    float grenadeThrowSpeed = 14.0f;
    float grenadePullTime = 0.4f;  // the pin, before the throw leaves the hand
    Ref<FPSPlayer> player;       // found above when unset
    Ref<InputControl> input;
    Ref<SmoothMouseLook> look;

    void C4On();
    void C4Off();
    void ShowC4();
    // Starts switching to weapon `index` (lower, then raise).
    void SelectWeapon(int index);
    // The next-weapon input, as described above.
    void CycleWeapon();
    // The weapon shown now (-1 while switching), and the one being raised.
    int weaponInHand() const { return inHand_; }
    int weaponTarget() const { return target_; }
    bool switching() const { return switching_; }
    bool grenadePulling() const { return grenadePull_ > 0; }
    // The weapon in hand, or null (empty hands, switching).
    WeaponBehavior* CurrentWeaponBehavior() const;
    int grenadesLeft() const;
    int grenadesThrown() const { return grenadesThrown_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<PlayerWeapons>& t);

private:
    void GrenadeInput();
    void ThrowGrenade();
    void ShowOnly(int index);
    bool Carried(int index) const;
    bool TakesPartInCycling(int index) const;

    int inHand_ = -1;
    int target_ = -1;
    bool switching_ = false;
    float switchClock_ = 0;
    bool lowered_ = false;
    float grenadePull_ = 0;
    int localGrenades_ = 0;
    int grenadesThrown_ = 0;
    int c4Return_ = -1;
};

}  // namespace rifle
