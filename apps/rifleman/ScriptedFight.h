#pragma once
// A scripted player for tests and the headless run: fights the mission in
// progress until it is won or lost. Each frame it picks the nearest living
// enemy, turns the view onto its torso a little at a time and pulls the
// trigger once the crosshair sits on it, reloading when the magazine is
// empty; it stops pulling while the last-kill bullet flies.
//
// What it does with its hands is left to a `Hands`: the window client's
// hands are the devices (relative mouse motion and the left button, or a
// virtual controller's right stick and trigger, sent through SDL's queue),
// so every kill comes from the game's own shots. The scripted player
// knows where the enemies are; where none can be seen from where the player
// stands it moves the player to a spot within sight of the target (the
// walk there is not what it tests).
//
// It reads the game through the driver's commands, so it is test tooling:
// it never ships in the controls.

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Value.h"

namespace rifle {

class ScriptedFight {
public:
    struct Hands {
        virtual ~Hands() = default;
        // Turn the view by these angles (degrees, right and up positive);
        // `direction` is the world direction it should end up looking along.
        virtual void Turn(float yawDegrees, float pitchDegrees, Vec3 direction) = 0;
        virtual void Trigger(bool down) = 0;
        virtual void Reload() = 0;
    };

    enum class Outcome { Fighting, Won, Lost, OutOfTime };

    ScriptedFight(Hands& hands, double within) : hands_(hands), within_(within) {}

    // One step a frame; `now` is unscaled game time.
    Outcome Step(double now);
    // Shots pulled, players moved, the kills: for the report.
    std::string Summary() const;
    // Whether the last-kill bullet flew during the fight.
    bool sawLastBullet() const { return sawLastBullet_; }

private:
    static Json Ask(const Json& cmd);  // the reply's value, or null on an error
    bool CanSee(const Vec3& from, const std::string& target, Vec3& aimPoint) const;
    bool MoveWithinSight(const std::string& target);
    std::string PickTarget(const Vec3& from);

    Hands& hands_;
    double within_;
    double start_ = -1;
    std::string target_;
    int onTarget_ = 0;      // frames the crosshair has sat on the target
    int triggerFrames_ = 0; // >0: held for that many more frames; <0: released for that many
    int reloadWait_ = 0;
    int sinceMove_ = 1000;
    int shots_ = 0, moves_ = 0;
    bool sawLastBullet_ = false;
};

}  // namespace rifle
