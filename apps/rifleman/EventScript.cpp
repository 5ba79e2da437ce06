/*
 * Plays a timed list of JSON lines into the running game. Load keeps the lines in file order, and
 * Run, called with the current time, sends those that are due: device lines become SDL events or
 * virtual joystick states, and "op" lines go to Automation and have their reply checked. A "fight"
 * line hands control to a ScriptedFight, which acts through DeviceHands until it ends, and the
 * time it took is then added to the script's offset. Failed checks are counted and do not stop the
 * script. AttachPad has to come before Run for controller lines to have an effect.
 */
#include "EventScript.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedFight.h"
#include "platform/automation/Automation.h"
#include "platform/engine/Application.h"
#include "platform/input/DesktopSettings.h"

namespace rifle {

namespace {

// A virtual controller's trigger spans the joystick's whole range: SDL
// reads its lowest value as released (0) and its middle as half pulled.
Sint16 TriggerRaw(double pulled) { return static_cast<Sint16>(std::lround(-32768.0 + std::clamp(pulled, 0.0, 1.0) * 65535.0)); }

// A mouse line's pointer position ("x", "y"; 0 when left out).
void PointerAt(const Json& line, Sint32& x, Sint32& y) {
    x = line.value("x", 0);
    y = line.value("y", 0);
}

// The scripted player's hands on the devices, through SDL's queue: the
// mouse (relative motion, the left button, R) or the virtual controller
// (the right stick, the right trigger, X).
struct DeviceHands : ScriptedFight::Hands {
    bool pad = false;
    SDL_Joystick* joystick = nullptr;
    bool reloadHeld = false;

    // Look speed: pixels of mouse motion per degree of turn (the binding
    // table's 0.1 a pixel times the look's 3 degrees a unit), a third of the
    // way each frame so the look's smoothing never overshoots.
    static float PixelsFor(float degrees) {
        // At a sensitivity of 1 a degree takes 1 / 0.3 = 3.33 pixels, and 0.35 of that is sent: a
        // target 10 degrees away gives about 11.7 pixels for this step, and the remainder shrinks
        // step by step.
        const float perDegree = 1.0f / (0.1f * 3.0f * DesktopSettings::Current().mouseSensitivity);
        return degrees * perDegree * 0.35f;
    }
    // Lets go of the reload button that an earlier step pressed. Run calls it before the next
    // Step, so the press stays down between two calls and the game has a chance to see it.
    void Tick() {
        if (!reloadHeld) return;
        if (pad) SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 0);
        else PushKey(SDLK_r, false);
        reloadHeld = false;
    }
    // The two devices differ in how long a call lasts: a mouse motion is spent once, while a stick
    // keeps its deflection until the next call. The world direction is not needed here, since the
    // angles say it all.
    void Turn(float yaw, float pitch, Vec3) override {
        // Flips the pitch when the player's settings invert it, so that the view still turns
        // towards the target.
        const float invert = DesktopSettings::Current().invertY ? -1.0f : 1.0f;
        Vec2 px(PixelsFor(yaw), PixelsFor(pitch) * invert);
        if (pad) {
            // The stick's inverse: full deflection is 900 pixels a second, squared past the dead zone.
            auto stick = [](float pixels) {
                // 900 pixels a second at 60 frames is 15 a frame, the full deflection. For 3.75
                // pixels k is 0.25, its root 0.5, and the stick goes to 0.15 + 0.5 * 0.85 = 0.575,
                // about 18841 of 32767.
                const float k = std::fmin(1.0f, std::fabs(pixels) / (900.0f / 60.0f));
                // Without this a tiny error would still push the stick to the dead zone's edge at
                // 0.15 and not let it rest.
                if (k < 0.002f) return Sint16(0);
                return static_cast<Sint16>(std::copysign(0.15f + std::sqrt(k) * 0.85f, pixels) * 32767);
            };
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, stick(px.x));
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, stick(-px.y));  // stick up is negative
            return;
        }
        // Whole pixels, as a mouse reports them; at least one while off by a sixth of a degree.
        auto whole = [](float pixels, float degrees) {
            int n = static_cast<int>(std::lround(pixels));
            // At a sensitivity of 1, 0.3 degrees is 0.35 pixels and rounds to 0, which would leave
            // the view stuck short of the target; one pixel in the right direction keeps it
            // moving.
            if (n == 0 && std::fabs(degrees) > 0.17f) n = pixels > 0 ? 1 : -1;
            return n;
        };
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = whole(px.x, yaw);
        e.motion.yrel = -whole(px.y, pitch);  // SDL's y grows downwards
        if (e.motion.xrel || e.motion.yrel) SDL_PushEvent(&e);
    }
    void Trigger(bool down) override {
        if (pad) {
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TriggerRaw(down ? 1 : 0));
            return;
        }
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // Only presses. reloadHeld makes the next Tick send the matching release on the same device.
    void Reload() override {
        if (pad) SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
        else PushKey(SDLK_r, true);
        reloadHeld = true;
    }
    static void PushKey(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        // Key and scancode are both filled in, as in a real key event, so a reader of either one
        // sees the press.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
};

}  // namespace

// Holds the script and its playback state. next_ only moves forward, so a line is sent at most
// once, and fight_ is set exactly while a scripted player has the devices.
class EventScript::Impl {
public:
    // Blank lines and lines starting with // are skipped; the first bad line stops the load with
    // an error. Lines are not sorted, so one with an earlier "at" than the line before it still
    // waits for that line.
    bool Load(const std::string& path, std::string& error) {
        std::ifstream in(path);
        if (!in) {
            error = "cannot read " + path;
            return false;
        }
        std::string line;
        while (std::getline(in, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos || line.rfind("//", 0) == 0) continue;
            // Parsing with exceptions off turns malformed text into a discarded value, which the
            // is_object test below refuses.
            Json j = Json::parse(line, nullptr, false);
            if (!j.is_object() || !j.contains("at") || !j["at"].is_number()) {
                error = path + ": each line needs an object with \"at\": " + line;
                return false;
            }
            lines_.push_back(j);
        }
        return true;
    }
    // Tells the caller whether a controller is needed: a button line, an axis line or a fight on
    // the pad asks for one.
    bool NeedsPad() const {
        for (const Json& j : lines_)
            if (j.contains("pad") || j.contains("padAxis") || j.value("fight", "") == "pad") return true;
        return false;
    }
    void AttachPad() {
        // The joystick gets as many axes and buttons as SDL's controller enums have, so those enum
        // values can be used directly as its axis and button numbers.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) joystick_ = SDL_JoystickOpen(index);
        // Triggers at rest, as a real controller starts.
        for (SDL_GameControllerAxis a : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, a, TriggerRaw(0));
        if (!joystick_) std::fprintf(stderr, "rifleman: no virtual game controller: %s\n", SDL_GetError());
        hands_.joystick = joystick_;
    }
    // Sends what is due by `now`. While the scripted player fights, the
    // script's clock stands still: the lines after a fight count from its end.
    void Run(double now) {
        if (fight_) {
            hands_.Tick();
            const ScriptedFight::Outcome outcome = fight_->Step(now);
            // "until": "lastBullet" hands the script back while the last kill's bullet flies.
            const bool bulletFlies = fightUntilBullet_ && fight_->sawLastBullet();
            if (outcome == ScriptedFight::Outcome::Fighting && !bulletFlies) return;
            // Indexed by ScriptedFight::Outcome, so the order must follow that enum.
            const char* names[] = {"fighting", "won", "lost", "out of time"};
            // The bullet takes precedence over the outcome, so a fight ended by "until":
            // "lastBullet" has to expect "last bullet"; the default "won" would count as a
            // failure.
            const std::string result = bulletFlies ? "last bullet" : names[static_cast<int>(outcome)];
            std::printf("rifleman: the scripted player %s with the %s (%s)\n", result.c_str(), hands_.pad ? "controller" : "mouse",
                        fight_->Summary().c_str());
            if (fightWantsBullet_ && !fight_->sawLastBullet()) {
                ++failures_;
                std::fprintf(stderr, "rifleman: --play check failed: no last-kill bullet flew\n");
            }
            if (result != fightExpect_) {
                ++failures_;
                std::fprintf(stderr, "rifleman: --play check failed: the fight was %s, not %s\n", result.c_str(), fightExpect_.c_str());
            }
            // The joystick keeps its last state, so the trigger is released and the stick centred
            // here; otherwise the game would go on firing and turning after the fight.
            hands_.Trigger(false);
            hands_.Turn(0, 0, Vec3(0));
            fight_.reset();
            // A fight from 10 to 25 adds 15 to the offset, so a line at 12 is sent when `now`
            // reaches 27.
            offset_ += now - fightStart_;
        }
        while (!fight_ && next_ < lines_.size() && lines_[next_]["at"].get<double>() <= now - offset_) Send(lines_[next_++], now);
    }
    bool done() const { return next_ >= lines_.size(); }
    int failures() const { return failures_; }

private:
    // Acts on the first key it recognises, in the order of the tests below. The line is taken by
    // value because the "op" branch strips keys from it.
    void Send(Json j, double now) {
        if (j.contains("fight")) {
            // {"fight": "mouse" | "pad", "within": S, "expect": "won", "lastBullet": true, "until": "lastBullet"}
            hands_.pad = j["fight"] == "pad";
            fight_ = std::make_unique<ScriptedFight>(hands_, j.value("within", 60.0));
            fightExpect_ = j.value("expect", "won");
            fightWantsBullet_ = j.value("lastBullet", false);
            fightUntilBullet_ = j.value("until", "") == "lastBullet";
            fightStart_ = now;
        } else if (j.contains("key") && !j.contains("op")) {  // a driver command may carry a "key" (prefs, remote)
            SDL_Event e{};
            // "down" defaults to true, so a line presses the key and a second line with "down":
            // false must release it.
            e.type = j.value("down", true) ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = SDL_GetKeyFromName(j["key"].get<std::string>().c_str());
            e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
            e.key.state = j.value("down", true) ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
        } else if (j.contains("mouse")) {
            SDL_Event e{};
            const std::string b = j["mouse"].get<std::string>();
            e.type = j.value("down", true) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            // A name other than "right" or "middle" counts as the left button.
            e.button.button = b == "right" ? SDL_BUTTON_RIGHT : b == "middle" ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
            e.button.state = j.value("down", true) ? SDL_PRESSED : SDL_RELEASED;
            PointerAt(j, e.button.x, e.button.y);
            SDL_PushEvent(&e);
        } else if (j.contains("motion")) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.xrel = j["motion"][0].get<int>();
            e.motion.yrel = j["motion"][1].get<int>();
            PointerAt(j, e.motion.x, e.motion.y);
            SDL_PushEvent(&e);
        } else if (j.contains("wheel")) {
            SDL_Event e{};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = j["wheel"].get<int>();
            SDL_PushEvent(&e);
        } else if (j.contains("pad") && joystick_) {
            SDL_JoystickSetVirtualButton(joystick_, SDL_GameControllerGetButtonFromString(j["pad"].get<std::string>().c_str()),
                                         j.value("down", true) ? 1 : 0);
        } else if (j.contains("padAxis") && joystick_) {
            const double v = std::clamp(j.value("value", 0.0), -1.0, 1.0);
            const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(j["padAxis"].get<std::string>().c_str());
            const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            // A trigger maps 0 to 1 over the whole joystick range, and a negative value counts as
            // released. A stick maps -1 to 1 around the centre, so 0.5 becomes 16384.
            SDL_JoystickSetVirtualAxis(joystick_, axis, trigger ? TriggerRaw(v) : static_cast<Sint16>(std::lround(v * 32767)));
        } else if (j.contains("window")) {
            // {"window": "focus_lost"}: the window loses the keyboard focus.
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
        } else if (j.contains("quit")) {
            Application::Quit();
        } else if (j.contains("op")) {
            Json expect = j.contains("expect") ? j["expect"] : Json();
            const bool wantsError = j.contains("expect_error");
            const std::string say = j.value("say", "");
            // These keys belong to the script, so they are taken out before the command runs; what
            // the check needs was copied above.
            for (const char* k : {"at", "expect", "expect_error", "say"}) j.erase(k);
            Json reply = Automation::Execute(j);
            const bool ok = reply.value("ok", false);
            if (!say.empty()) std::printf("%s: %s\n", say.c_str(), (ok ? reply["value"] : reply["error"]).dump().c_str());
            // The first test catches both surprises: a success where "expect_error" was given, and
            // an error where it was not. The reply's value is compared only after a success with
            // an "expect".
            if (ok == wantsError || (ok && !expect.is_null() && !Automation::Matches(reply["value"], expect))) {
                ++failures_;
                std::fprintf(stderr, "rifleman: --play check failed: %s\n  reply: %s\n", j.dump().c_str(), reply.dump().c_str());
            }
        }
    }
    std::vector<Json> lines_;
    size_t next_ = 0;
    // Declared before fight_, which holds a reference to it, so it is destroyed after the fight.
    DeviceHands hands_;
    std::unique_ptr<ScriptedFight> fight_;
    std::string fightExpect_;
    bool fightWantsBullet_ = false, fightUntilBullet_ = false;
    double fightStart_ = 0, offset_ = 0;
    int failures_ = 0;
    SDL_Joystick* joystick_ = nullptr;
};

EventScript::EventScript() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the unique_ptr's deleter needs the full type and
// the header only declares it.
EventScript::~EventScript() = default;
bool EventScript::Load(const std::string& path, std::string& error) { return impl_->Load(path, error); }
bool EventScript::NeedsPad() const { return impl_->NeedsPad(); }
void EventScript::AttachPad() { impl_->AttachPad(); }
void EventScript::Run(double now) { impl_->Run(now); }
bool EventScript::done() const { return impl_->done(); }
int EventScript::failures() const { return impl_->failures(); }

}  // namespace rifle
