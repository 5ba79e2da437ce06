/*
 * Records a player's path through a mission and replays it to measure frame times.
 * TimedemoRecorder samples position, look and fire once play has begun, and TimedemoPath writes
 * the samples as JSON, checks them on loading and interpolates between them. TimedemoReplay poses
 * the player from the path in BeforeFrame, then takes the measured frame time in FrameDrawn and
 * hands it to FrameTimes, which sums up the speed. Recorder and replay both count time from the
 * first frame in which the mission is playing, so the two clocks line up.
 */
#include "Timedemo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/automation/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Value.h"
#include "platform/framework/FPSPlayer.h"
#include "platform/framework/SmoothMouseLook.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace rifle {

// Splits SCENE:LEVEL at the first colon and leaves the outputs untouched on failure. The name is
// limited to letters, digits and underscores because it goes into a file name in FileOf.
bool TimedemoPath::ParseTarget(const std::string& target, std::string& scene, int& level, std::string& error) {
    const size_t colon = target.find(':');
    // Without a colon both parts stay empty, and the checks below then refuse them.
    const std::string name = colon == std::string::npos ? "" : target.substr(0, colon);
    const std::string number = colon == std::string::npos ? "" : target.substr(colon + 1);
    const bool nameOk = !name.empty() && name.size() <= 64 &&
                        std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
    const bool numberOk = !number.empty() && number.size() <= 3 &&
                          std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!nameOk || !numberOk) {
        error = "--timedemo takes SCENE:LEVEL (a scene name and a level number, as JungleMode:5), not '" + Utf8Safe(target) + "'";
        return false;
    }
    scene = name;
    // At most three digits got this far, so std::stoi cannot overflow, and the level lies in the 0
    // to 999 that Load accepts.
    level = std::stoi(number);
    return true;
}

std::string TimedemoPath::FileOf(const std::string& scene, int level) { return "timedemos/" + scene + "_" + std::to_string(level) + ".json"; }

// Checks the header fields before storing them, then stores the samples one by one. After an error
// in a sample the object holds those read so far, so the caller should not play it.
bool TimedemoPath::Load(const std::string& path, std::string& error) {
    Json doc;
    if (!ReadJsonFile(path, path, doc, error)) return false;
    auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return false;
    };
    if (!doc.is_object()) return fail("not a JSON object");
    if (!doc.contains("scene") || !doc["scene"].is_string()) return fail("\"scene\" must be a scene name");
    for (const char* k : {"level", "chapter"})
        if (!doc.contains(k) || !doc[k].is_number_integer() || doc[k].get<long long>() < 0 || doc[k].get<long long>() > 999)
            return fail(std::string("\"") + k + "\" must be a whole number from 0 to 999");
    if (!doc.contains("dt") || !doc["dt"].is_number() || !(doc["dt"].get<double>() > 0) || doc["dt"].get<double>() > 1)
        return fail("\"dt\" must be a frame time above 0 and at most 1");
    if (!doc.contains("samples") || !doc["samples"].is_array() || doc["samples"].empty()) return fail("\"samples\" must be a list of samples");
    scene = doc["scene"].get<std::string>();
    level = doc["level"].get<int>();
    chapter = doc["chapter"].get<int>();
    dt = doc["dt"].get<double>();
    samples.clear();
    samples.reserve(doc["samples"].size());
    for (const Json& s : doc["samples"]) {
        const std::string where = "sample " + std::to_string(samples.size());
        if (!s.is_array() || s.size() != 8) return fail(where + " must be [t, x, y, z, lookX, lookY, lookZ, fire]");
        double v[7];
        for (size_t i = 0; i < 7; ++i) {
            if (!s[i].is_number() || !std::isfinite(s[i].get<double>()) || std::fabs(s[i].get<double>()) > 1e5)
                return fail(where + ": value " + std::to_string(i) + " must be a finite number within 100 km");
            v[i] = s[i].get<double>();
        }
        if (!s[7].is_boolean() && !(s[7].is_number_integer() && (s[7] == 0 || s[7] == 1))) return fail(where + ": fire must be 0 or 1");
        Sample out;
        out.t = v[0];
        out.position = Vec3(static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]));
        out.look = Vec3(static_cast<float>(v[4]), static_cast<float>(v[5]), static_cast<float>(v[6]));
        out.fire = s[7].is_boolean() ? s[7].get<bool>() : s[7] == 1;
        // At divides by the gap between two neighbouring samples and searches by time, so equal or
        // falling times must not get in.
        if (!samples.empty() && !(out.t > samples.back().t)) return fail(where + ": times must grow from sample to sample");
        if (!(glm::length(out.look) > 1e-3f)) return fail(where + ": the look direction must not be zero");
        // The file holds rounded components, so the length is brought back to 1 here.
        out.look = glm::normalize(out.look);
        samples.push_back(out);
    }
    return true;
}

// Writes to a .tmp file and renames it at the end, so a write that fails halfway leaves an
// existing recording as it was.
bool TimedemoPath::Save(const std::string& path, std::string& error) const {
    // One sample a line, in millimetres and thousandths: small files that diff well.
    std::ofstream out(path + ".tmp", std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    char line[256];
    std::snprintf(line, sizeof line, "{\"scene\": \"%s\", \"level\": %d, \"chapter\": %d, \"dt\": %.7f,\n \"samples\": [\n", scene.c_str(), level,
                  chapter, dt);
    out << line;
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        std::snprintf(line, sizeof line, "  [%.4f, %.3f, %.3f, %.3f, %.3f, %.3f, %.3f, %d]%s\n", s.t, static_cast<double>(s.position.x),
                      static_cast<double>(s.position.y), static_cast<double>(s.position.z), static_cast<double>(s.look.x),
                      static_cast<double>(s.look.y), static_cast<double>(s.look.z), s.fire ? 1 : 0, i + 1 < samples.size() ? "," : "");
        out << line;
    }
    out << " ]}\n";
    // Closed before the test, because buffered data may fail to reach the disk only at this point.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    if (std::rename((path + ".tmp").c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Gives the pose at time `t`, with times outside the path held at its first or last sample.
// Position and look are blended, while fire keeps the earlier sample's state until the next one is
// reached.
TimedemoPath::Sample TimedemoPath::At(double t) const {
    if (samples.empty()) return {};
    // Finds the first sample later than `t`, so the one before it is at or before `t`. For samples
    // at 1.0 and 1.5 and a time of 1.2, k is 0.2 / 0.5 = 0.4.
    auto after = std::upper_bound(samples.begin(), samples.end(), t, [](double v, const Sample& s) { return v < s.t; });
    if (after == samples.begin()) return samples.front();
    if (after == samples.end()) return samples.back();
    const Sample& a = *(after - 1);
    const Sample& b = *after;
    const float k = static_cast<float>((t - a.t) / (b.t - a.t));
    Sample s = a;
    s.t = t;
    s.position = a.position + (b.position - a.position) * k;
    const Vec3 look = a.look + (b.look - a.look) * k;
    s.look = glm::length(look) > 1e-3f ? glm::normalize(look) : b.look;  // opposite looks: take the later
    return s;
}

double FrameTimes::total() const {
    double sum = 0;
    for (double t : times_) sum += t;
    return sum;
}

// Frames divided by total time, not a mean of the single frames' rates, which would give short
// frames too much weight: 100 frames in 2 seconds are 50 fps.
double FrameTimes::fps() const { return total() > 0 ? static_cast<double>(times_.size()) / total() : 0; }

// The frame rate over the slowest hundredth of the frames. Of 250 frames the worst 2 are taken; at
// 0.05 and 0.03 seconds they give 2 / 0.08 = 25 fps.
double FrameTimes::onePercentLow() const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Below 100 frames the division gives 0, so at least the single slowest frame counts.
    const size_t worst = std::max<size_t>(1, sorted.size() / 100);
    double slow = 0;
    for (size_t i = sorted.size() - worst; i < sorted.size(); ++i) slow += sorted[i];
    return slow > 0 ? static_cast<double>(worst) / slow : 0;
}

std::string FrameTimes::Report() const {
    char line[160];
    std::snprintf(line, sizeof line, "%zu frames %.1f seconds %.1f fps, 1%% low %.1f fps", frames(), total(), fps(), onePercentLow());
    return line;
}

// Sets the two globals that the recorder reads back into the path, so a replay picks the chapter
// and level the recording was made in.
void TimedemoReplay::SelectLevel() const {
    Automation::Execute({{"op", "global"}, {"field", "currentChapterPlay"}, {"value", path_.chapter}});
    Automation::Execute({{"op", "global"}, {"field", "selectedlevel"}, {"value", path_.level}});
}

// Puts the player where the sample says, overriding whatever moved it before. Without a player it
// does nothing.
void TimedemoReplay::Pose(const TimedemoPath::Sample& s) const {
    FPSPlayer* p = FPSPlayer::Find();
    if (!p) return;
    p->transform()->SetPosition(s.position);
    if (auto* look = p->GetComponent<SmoothMouseLook>()) look->LookAlong(s.look);
    if (auto* input = GetSystem<InputSystem>(); input && input->HasButton("Fire")) input->SetButton("Fire", s.fire);
    // Kept alive, so the path plays to its end whatever the riflemen hit.
    if (p->hitPoints >= 1) p->hitPoints = p->maximumHitPoints;
}

// Until play begins it presses the start button on every tenth call; from the first playing frame
// on it sets the pose for the time since then.
void TimedemoReplay::BeforeFrame(bool playing, double now) {
    if (done()) return;
    if (!started_) {
        if (playing) {
            started_ = true;
            t0_ = now;
        } else {
            // The objective panel's start, as a player presses it once it shows.
            if (++waited_ % 10 == 0) Automation::Execute({{"op", "click"}, {"name", "btnStart"}});
            // The limit is counted in calls, about 20 seconds at 60 frames a second.
            if (waited_ > 1200) error_ = "the mission's controls never came up (is " + path_.scene + " a mission scene?)";
            return;
        }
    }
    Pose(path_.At(now - t0_));
}

void TimedemoReplay::FrameDrawn(double seconds, double now, int programsBuilt) {
    if (!started_ || done()) return;
    // Counted before the warm-up test, so programs built during the warm-up frames are included
    // although their times are not.
    builtInPlay_ += programsBuilt;
    if (warm_ < kWarmupFrames) {
        ++warm_;
        return;
    }
    times_.Add(seconds);
    // Ends at the path's last sample or after maxFrames_ timed frames, whichever comes first; 0
    // means no frame limit.
    if (now - t0_ >= path_.length() || (maxFrames_ > 0 && static_cast<int>(times_.frames()) >= maxFrames_)) done_ = true;
}

void TimedemoRecorder::FrameDone(bool playing, double now) {
    if (!started_) {
        if (!playing) return;
        started_ = true;
        t0_ = now;
        path_.scene = SceneManager::GetActiveScene().name;
        auto global = [](const char* field) {
            Json r = Automation::Execute({{"op", "global"}, {"field", field}});
            // A failed command or a value that is not a whole number is recorded as 0.
            return r.value("ok", false) && r["value"].is_number_integer() ? r["value"].get<int>() : 0;
        };
        path_.chapter = global("currentChapterPlay");
        path_.level = global("selectedlevel");
        // Load refuses a dt of 0, so a first frame without a measured time is recorded as 1/60.
        path_.dt = Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : 1.0 / 60.0;
    }
    FPSPlayer* p = FPSPlayer::Find();
    if (!p) return;
    TimedemoPath::Sample s;
    s.t = now - t0_;
    // Frames in which the clock did not advance are dropped, since Load demands growing times.
    if (!path_.samples.empty() && !(s.t > path_.samples.back().t)) return;
    s.position = p->transform()->position();
    // The camera's direction is the one the player aims along; the body's own direction stands in
    // when there is no camera.
    s.look = (p->cameraTransform ? p->cameraTransform.get() : p->transform())->forward();
    s.fire = Input::GetButton("Fire");
    path_.samples.push_back(s);
}

bool TimedemoRecorder::Save(const std::string& file, std::string& error) {
    // Load refuses an empty sample list, so no such file is written.
    if (path_.samples.empty()) {
        error = "no path to write: the mission's controls never came up";
        return false;
    }
    return path_.Save(file, error);
}

}  // namespace rifle
