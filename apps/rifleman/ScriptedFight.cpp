/*
 * Plays a fight one frame at a time by asking the driver for the game's state and passing turns,
 * trigger pulls and reloads to a Hands object. Step is the whole loop: it checks for an end,
 * counts down the trigger and reload waits, picks a target, tests the line of sight, then turns
 * and perhaps fires. When the target is hidden, it moves the player to a spot that passes the same
 * sight test. The waits are counted in calls, so Step has to run once per frame, with the game
 * moving on in between.
 */
#include "ScriptedFight.h"

#include <cmath>
#include <limits>

#include "platform/automation/Automation.h"

namespace rifle {
namespace {

constexpr float kDeg = 180.0f / 3.14159265f;
constexpr float kOnTarget = 0.6f;  // degrees off the torso's centre that still count as on it

Vec3 ToVec(const Json& j) {
    if (!j.is_array() || j.size() != 3) return Vec3(0);
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

Json Vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Takes the short way round: headings of 170 and -180 degrees differ by 350, which becomes -10.
float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

}  // namespace

// A failed command gives null, so callers test the type before reading a field; null compared with
// true is simply false.
Json ScriptedFight::Ask(const Json& cmd) {
    Json reply = Automation::Execute(cmd);
    return reply.value("ok", false) ? reply["value"] : Json();
}

// The ray must first meet something below the target. The added slash keeps "/A/Enemy1" from
// matching "/A/Enemy10/Torso". aimPoint is filled in even when the view turns out to be blocked.
bool ScriptedFight::CanSee(const Vec3& from, const std::string& target, Vec3& aimPoint) const {
    Json torso = Ask({{"op", "transform"}, {"path", target + "/Torso"}});
    if (!torso.is_object()) return false;
    aimPoint = ToVec(torso["position"]);
    Json hit = Ask({{"op", "raycast"}, {"from", Vec(from)}, {"dir", Vec(aimPoint - from)}});
    if (!hit.is_object()) return false;
    return hit["object"].get<std::string>().rfind(target + "/", 0) == 0;
}

std::string ScriptedFight::PickTarget(const Vec3& from) {
    // The one in the sights stays until it dies.
    if (!target_.empty()) {
        Json ai = Ask({{"op", "ai"}, {"path", target_}});
        if (ai.is_object() && ai["state"] != "dead") return target_;
    }
    std::string best;
    float bestDistance = std::numeric_limits<float>::max();
    Json enemies = Ask({{"op", "objects"}, {"tag", "Enemy"}});
    if (!enemies.is_array()) return best;
    for (const Json& e : enemies) {
        const std::string path = e.get<std::string>();
        Json ai = Ask({{"op", "ai"}, {"path", path}});
        if (!ai.is_object() || ai["state"] == "dead") continue;
        const float d = glm::length(ToVec(ai["position"]) - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = path;
        }
    }
    return best;
}

bool ScriptedFight::MoveWithinSight(const std::string& target) {
    Json ai = Ask({{"op", "ai"}, {"path", target}});
    Json player = Ask({{"op", "transform"}, {"path", "/Player"}});
    Json eye = Ask({{"op", "transform"}, {"path", "/Player/Camera"}});
    if (!ai.is_object() || !player.is_object() || !eye.is_object()) return false;
    const Vec3 enemy = ToVec(ai["position"]);
    const Vec3 feet = ToVec(player["position"]);
    const float eyeHeight = ToVec(eye["position"]).y - feet.y;
    // Spots on rings round the enemy, starting on the player's side.
    const Vec3 toPlayer = feet - enemy;
    const float start = std::atan2(toPlayer.x, toPlayer.z);
    for (float radius : {14.0f, 9.0f, 20.0f})
        for (int k = 0; k < 16; ++k) {
            // Steps outwards to both sides in turns of 22.5 degrees: k = 0 gives 0, 1 gives +22.5,
            // 2 gives -22.5, 3 gives +45, up to 180 at k = 15. Sixteen steps cover the ring once,
            // nearest the player's side first.
            const float a = start + static_cast<float>((k + 1) / 2) * (k % 2 ? 1.0f : -1.0f) * (3.14159265f / 8);
            const Vec3 spot(enemy.x + radius * std::sin(a), feet.y, enemy.z + radius * std::cos(a));
            // Open ground: a ray down from above meets the ground first.
            Json down = Ask({{"op", "raycast"}, {"from", Vec(spot + Vec3(0, 8, 0))}, {"dir", Vec(Vec3(0, -1, 0))}});
            if (!down.is_object() || down["object"] != "/Environment/Ground") continue;
            Vec3 aim;
            if (!CanSee(spot + Vec3(0, eyeHeight, 0), target, aim)) continue;
            Ask({{"op", "transform"}, {"path", "/Player"}, {"position", Vec(spot)}});
            ++moves_;
            return true;
        }
    return false;
}

ScriptedFight::Outcome ScriptedFight::Step(double now) {
    if (start_ < 0) start_ = now;
    // The win is tested before the time limit, so a mission won on the frame that passes the limit
    // still counts as won.
    if (Ask({{"op", "active"}, {"name", "GameSuccess"}}) == true) return Outcome::Won;
    if (Ask({{"op", "global"}, {"field", "isGameOver"}}) == true) return Outcome::Lost;
    if (now - start_ > within_) return Outcome::OutOfTime;

    // Let go of the trigger on time, whatever else happens this frame.
    if (triggerFrames_ > 0 && --triggerFrames_ == 0) {
        hands_.Trigger(false);
        // Counts up to 0 before the next pull. A pull sets 3, the third step after it releases,
        // and five more pass, so pulls are at least eight steps apart.
        triggerFrames_ = -5;
    } else if (triggerFrames_ < 0) {
        ++triggerFrames_;
    }
    // The last-kill bullet is on its way: hands off.
    if (Ask({{"op", "global"}, {"field", "isLastBullet"}}) == true) {
        sawLastBullet_ = true;
        return Outcome::Fighting;
    }
    ++sinceMove_;
    if (reloadWait_ > 0) {
        --reloadWait_;
        return Outcome::Fighting;
    }

    Json eye = Ask({{"op", "transform"}, {"path", "/Player/Camera"}});
    if (!eye.is_object()) return Outcome::Fighting;
    const Vec3 from = ToVec(eye["position"]);
    const Vec3 forward = ToVec(eye["forward"]);
    target_ = PickTarget(from);
    if (target_.empty()) return Outcome::Fighting;
    Vec3 aim;
    if (!CanSee(from, target_, aim)) {
        onTarget_ = 0;
        // Moved a moment ago: give the physics a few frames to settle first.
        if (sinceMove_ > 20 && MoveWithinSight(target_)) sinceMove_ = 0;
        return Outcome::Fighting;
    }

    const Vec3 d = aim - from;
    const float yaw = Wrap((std::atan2(d.x, d.z) - std::atan2(forward.x, forward.z)) * kDeg);
    // The clamp matters because rounding can leave forward.y slightly above 1, where asin gives
    // NaN.
    const float pitch = (std::atan2(d.y, std::hypot(d.x, d.z)) - std::asin(std::fmax(-1.0f, std::fmin(1.0f, forward.y)))) * kDeg;
    hands_.Turn(yaw, pitch, glm::normalize(d));
    // These angles were measured before this step's turn, so firing waits for two readings in a
    // row within the tolerance.
    onTarget_ = std::fabs(yaw) < kOnTarget && std::fabs(pitch) < kOnTarget ? onTarget_ + 1 : 0;

    Json p = Ask({{"op", "player"}});
    if (!p.is_object()) return Outcome::Fighting;
    // With an empty magazine no shot is tried, even when the reserve is empty too; the fight then
    // runs on until the game or the time limit ends it.
    if (p["ammo"].is_number() && p["ammo"].get<int>() == 0 && p["reloading"] == false) {
        if (p["reserve"].is_number() && p["reserve"].get<int>() > 0) {
            hands_.Reload();
            reloadWait_ = 10;
        }
        return Outcome::Fighting;
    }
    if (onTarget_ >= 2 && triggerFrames_ == 0) {
        hands_.Trigger(true);
        triggerFrames_ = 3;
        ++shots_;
    }
    return Outcome::Fighting;
}

std::string ScriptedFight::Summary() const {
    Json kills = Ask({{"op", "global"}, {"field", "totalKill"}});
    return std::to_string(shots_) + " trigger pulls, " + std::to_string(moves_) + " moves, " +
           (kills.is_number() ? kills.dump() : std::string("?")) + " kills" +
           (sawLastBullet_ ? ", the last by the slow-motion bullet" : "");
}

}  // namespace rifle
