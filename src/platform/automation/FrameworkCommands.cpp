// The driver's first-person framework commands: damage and heal the
// framework's way, turn the player's view, and read the player and an AI.

#include <cmath>

#include "platform/automation/Automation.h"
#include "platform/engine/GameObject.h"
#include "platform/framework/AI.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/ExplosiveObject.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/LocationDamage.h"
#include "platform/framework/NPCAttack.h"
#include "platform/framework/PlayerWeapons.h"
#include "platform/framework/SmoothMouseLook.h"
#include "platform/framework/WeaponBehavior.h"
#include "platform/framework/Blast.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace rifle {
namespace {

// These handlers find an object or the player, check the command's numbers and flags, and then go
// through the framework's own calls, DealDamage, HealPlayer and LookAlong, before reading the
// result back. Both aiming commands take one path: RequireDirection makes a unit vector, TurnView
// turns the player, and CrosshairHit reports what the new view meets. The player and ai commands
// only read state. Nothing is kept between commands, so the player and objects are looked up
// afresh each time.
bool OptionalBool(const Json& cmd, const char* key) {
    if (!cmd.contains(key)) return false;
    // Only a missing key counts as false; a 0, a 1 or a null is an error.
    if (!cmd[key].is_boolean()) throw CommandError(std::string("\"") + key + "\" must be true or false");
    return cmd[key].get<bool>();
}

// An amount of hit points: a blow or a heal, never negative (a blow of -5
// would heal, a heal of -5 wound).
float RequireAmount(const Json& cmd, const char* key) {
    double v = Automation::RequireNumber(cmd, key);
    // The bound of 1e9 keeps the later cast well inside a float's range.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) throw CommandError(std::string("\"") + key + "\" must be a finite number");
    if (v < 0) throw CommandError(std::string("\"") + key + "\" must not be negative, not " + cmd[key].dump());
    return static_cast<float>(v);
}

// A direction to look along, worked out in double so that points far apart
// (each a float's largest) still give one; an error unless it has a length.
Vec3 RequireDirection(const glm::dvec3& d, const std::string& what) {
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) throw CommandError(what + " is not finite");
    const double len = glm::length(d);
    // Finite components can still overflow when squared, so the length needs its own check.
    if (!std::isfinite(len)) throw CommandError(what + " is not finite");
    // Below this length a direction means too little to divide by: (0, 0, 1e-7) is refused, while
    // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    if (!(len > 1e-6)) throw CommandError(what + " must not be zero");
    return Vec3(d / len);
}

FPSPlayer* RequirePlayer() {
    FPSPlayer* p = FPSPlayer::Find();
    if (!p) throw CommandError("no FPSPlayer is loaded");
    return p;
}

// The hit points of whatever takes blows on the object (after a blow).
Json HitPointsOf(GameObject* go) {
    // A body part answers for its owner, so the hit points come from the AI's CharacterDamage. If
    // the part has no owner, or the owner has no such component, the result is null and the
    // parents are not searched.
    if (auto* ld = go->GetComponent<LocationDamage>()) {
        AI* ai = ld->owner();
        CharacterDamage* c = ai ? ai->GetComponent<CharacterDamage>() : nullptr;
        return c ? Json(c->hitPoints) : Json(nullptr);
    }
    // The order of kinds decides, not distance: a CharacterDamage further up wins over a nearer
    // ExplosiveObject or FPSPlayer.
    if (auto* c = go->GetComponentInParent<CharacterDamage>()) return c->hitPoints;
    if (auto* e = go->GetComponentInParent<ExplosiveObject>()) return e->hitPoints;
    if (auto* p = go->GetComponentInParent<FPSPlayer>()) return p->hitPoints;
    return nullptr;
}

// What the crosshair ray hits now (past the player's own body).
Json CrosshairHit() {
    FPSPlayer* p = RequirePlayer();
    // The ray starts at the camera, or at the player's own transform when no camera is set.
    Transform* view = p->cameraTransform ? p->cameraTransform.get() : p->transform();
    RaycastHit hit;
    // The player's transform is passed to be skipped, since the ray starts within the player's own
    // body. On a miss the reply has a null "hit" and no "distance".
    if (!RaycastSkipping(view->position(), view->forward(), Physics::kMaxRayLength, Physics::kDefaultRaycastLayers,
                         p->transform(), hit))
        return Json{{"hit", nullptr}};
    return Json{{"hit", ObjectPath(hit.gameObject)}, {"distance", hit.distance}};
}

// Expects a unit vector, which RequireDirection provides. The ray is cast after the turn, so the
// reply already reflects the new view.
Json TurnView(const Vec3& dir) {
    FPSPlayer* p = RequirePlayer();
    auto* look = p->GetComponent<SmoothMouseLook>();
    if (!look) throw CommandError("the player has no SmoothMouseLook");
    look->LookAlong(dir);
    return CrosshairHit();
}

RIFLEMAN_DRIVER_COMMAND("damage", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    float amount = RequireAmount(cmd, "amount");
    GameObject* attacker = nullptr;
    if (cmd.contains("attacker")) {
        // RequireObject reads the key "name", so the attacker's name is wrapped in a small command
        // of its own. An unknown attacker throws here, before any damage is dealt.
        Json a{{"name", Automation::RequireString(cmd, "attacker")}};
        attacker = Automation::RequireObject(a);
    }
    Blow b;
    b.damage = amount;
    b.attacker = attacker;
    // With no attacker the blow comes from the target's own position and points along +Z.
    b.attackerPos = attacker ? attacker->transform()->position() : go->transform()->position();
    // The tiny upward offset keeps normalize() from dividing by zero when both stand on the same
    // spot: (0, 0, 0) becomes (0, 1e-4, 0) and then (0, 1, 0).
    b.attackDir = attacker ? glm::normalize(go->transform()->position() - b.attackerPos + Vec3(0, 1e-4f, 0)) : Vec3(0, 0, 1);
    b.isPlayer = OptionalBool(cmd, "isPlayer");
    b.isExplosion = OptionalBool(cmd, "isExplosion");
    // DealDamage returning false means that nothing on the object takes blows, which is an error
    // and not a blow of zero.
    if (!DealDamage(go, b)) throw CommandError(ObjectPath(go) + " takes no damage (no player, character, body part or explosive)");
    return Json{{"hitPoints", HitPointsOf(go)}};
});

RIFLEMAN_DRIVER_COMMAND("heal", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    float amount = RequireAmount(cmd, "amount");
    auto* p = go->GetComponentInParent<FPSPlayer>();
    if (!p) throw CommandError(ObjectPath(go) + " has no FPSPlayer");
    p->HealPlayer(amount, false);
    return Json{{"hitPoints", p->hitPoints}};
});

RIFLEMAN_DRIVER_COMMAND("aim", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    Vec3 at = go->transform()->position();
    // Aims at a collider's centre, the object's own first and then a child's, and falls back to
    // the object's position. The centre is local, so it's transformed: (0, 1, 0) on an unrotated,
    // unscaled object at (5, 0, 0) gives (5, 1, 0).
    if (auto* c = go->GetComponent<Collider>()) at = go->transform()->TransformPoint(c->center());
    else if (auto* c2 = go->GetComponentInChildren<Collider>()) at = c2->transform()->TransformPoint(c2->center());
    FPSPlayer* p = RequirePlayer();
    // This must be the same eye point that CrosshairHit casts from, or the ray would miss the
    // point aimed at. The reply can still name another object that stands in between.
    Transform* view = p->cameraTransform ? p->cameraTransform.get() : p->transform();
    return TurnView(RequireDirection(glm::dvec3(at) - glm::dvec3(view->position()), "the way to " + ObjectPath(go)));
});

RIFLEMAN_DRIVER_COMMAND("aimdir", [](const Json& cmd) -> Json {
    Vec3 dir;
    try {
        dir = ValueTraits<Vec3>::Read(Automation::Require(cmd, "dir"), GlobalValueContext::Get());
    } catch (const ValueError& e) {
        // Rethrown as a CommandError so that the message names the key that was wrong.
        throw CommandError(std::string("\"dir\": ") + e.text());
    }
    return TurnView(RequireDirection(glm::dvec3(dir), "\"dir\""));
});

RIFLEMAN_DRIVER_COMMAND("player", [](const Json&) -> Json {
    FPSPlayer* p = RequirePlayer();
    // The weapon entries start as null or false, so a player without weapons still gets those
    // keys. "grenades" is added only when a PlayerWeapons is found.
    Json out{{"position", ValueTraits<Vec3>::Write(p->transform()->position())},
             {"hitPoints", p->hitPoints},
             {"maximumHitPoints", p->maximumHitPoints},
             {"grounded", p->grounded()},
             {"crouched", p->crouched()},
             {"weapon", nullptr}, {"ammo", nullptr}, {"reserve", nullptr},
             {"reloading", false}, {"scoped", false}};
    if (auto* w = p->GetComponentInChildren<PlayerWeapons>()) {
        out["weapon"] = w->weaponInHand();
        out["grenades"] = w->grenadesLeft();
        // With no current weapon behavior, "ammo" and "reserve" stay null even though "weapon" has
        // been filled in.
        if (WeaponBehavior* b = w->CurrentWeaponBehavior()) {
            out["ammo"] = b->bulletsLeft;
            // Mind the names: the reply's "ammo" is bulletsLeft, while the weapon's own ammo field
            // is reported as "reserve".
            out["reserve"] = b->ammo;
            out["reloading"] = b->isReloading;
            out["scoped"] = b->isScopeShow;
        }
    }
    return out;
});

RIFLEMAN_DRIVER_COMMAND("ai", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    AI* ai = go->GetComponent<AI>();
    // Searching the parents lets a script name a child, such as a body part, and still reach its
    // AI.
    if (!ai) ai = go->GetComponentInParent<AI>();
    if (!ai) throw CommandError(ObjectPath(go) + " has no AI");
    auto* c = ai->GetComponent<CharacterDamage>();
    NPCAttack* gun = ai->npcAttack.get();
    // Ammo is reported only for a gun with a magazine; with no gun, or a magazine size of 0, it is
    // null, so 0 can only mean an empty magazine.
    const bool magazine = gun && gun->magazineSize > 0;
    return Json{{"state", ai->stateName()},
                {"targetVisible", ai->targetVisible},
                {"huntPlayer", ai->huntPlayer},
                {"followPlayer", ai->followPlayer},
                {"patrolIndex", ai->patrolIndex},
                {"hitPoints", c ? Json(c->hitPoints) : Json(nullptr)},
                {"ammo", magazine ? Json(gun->ammo()) : Json(nullptr)},
                {"reloading", gun && gun->reloading()},
                {"atCover", ai->atCover()},
                {"engaged", ai->engaged()},
                {"position", ValueTraits<Vec3>::Write(ai->transform()->position())}};
});

}  // namespace
}  // namespace rifle
