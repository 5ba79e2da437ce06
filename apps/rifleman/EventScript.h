#pragma once
// The window client's test tooling (--play SCRIPT): a timed script that, at
// each line's "at" (seconds of unscaled game time), sends an SDL event as a
// device would (keys, mouse buttons and motion, a virtual game controller's
// buttons and sticks), runs a driver command (with "expect" checked as in
// scenario scripts), hands the devices to a scripted player for a fight, or
// quits. The events go through SDL's queue, so they take the player's path.
// It never ships in the controls: only --play loads one.

#include <memory>
#include <string>

namespace rifle {

class EventScript {
public:
    EventScript();
    ~EventScript();
    bool Load(const std::string& path, std::string& error);
    bool NeedsPad() const;
    // Attaches a virtual game controller for the script's pad lines.
    void AttachPad();
    // Sends what is due by `now`. While the scripted player fights, the
    // script's clock stands still: the lines after a fight count from its end.
    void Run(double now);
    bool done() const;
    int failures() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rifle
