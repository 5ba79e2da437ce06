#pragma once
// The timedemo: a recorded path of the player through a mission level
// (where he stood, where he looked, when he held the trigger), replayed in
// the window as fast as it draws, and the frame times it gives; and the
// recorder that writes such a path while a mission is played.
//
// A path is a file `assets/timedemos/<Scene>_<level>.json`:
//   {"scene": "JungleMode", "level": 5, "chapter": 1, "dt": 0.0166667,
//    "samples": [[t, x, y, z, lookX, lookY, lookZ, fire], ...]}
// t is unscaled seconds since the mission's controls came up, in order.
// The replay runs the game at the path's fixed frame time, so every run
// draws the same frames: the riflemen fight and the guns fire as the game
// makes them, only the player's pose and trigger come from the file (and
// the player is kept alive, so the path plays to its end).

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace rifle {

struct TimedemoPath {
    struct Sample {
        double t = 0;
        Vec3 position{0, 0, 0};
        Vec3 look{0, 0, 1};
        bool fire = false;
    };
    std::string scene;
    int level = 0;
    int chapter = 0;
    double dt = 1.0 / 60.0;
    std::vector<Sample> samples;

    // "Scene:level" to the scene name and level; false (with why) for
    // anything else. Scene names are letters, digits and '_' only.
    static bool ParseTarget(const std::string& target, std::string& scene, int& level, std::string& error);
    // The file of a target, under assets/.
    static std::string FileOf(const std::string& scene, int level);

    bool Load(const std::string& path, std::string& error);
    bool Save(const std::string& path, std::string& error) const;
    // The pose at time t: positions and looks between two samples
    // interpolated, the trigger as the sample at or before t holds it.
    Sample At(double t) const;
    double length() const { return samples.empty() ? 0 : samples.back().t; }
};

// Seconds each frame took, and what a timedemo prints of them.
class FrameTimes {
public:
    void Add(double seconds) { times_.push_back(seconds); }
    size_t frames() const { return times_.size(); }
    double total() const;
    double fps() const;
    // The frame rate of the slowest 1% of frames (at least one frame).
    double onePercentLow() const;
    // "N frames T seconds F fps, 1% low L fps"
    std::string Report() const;

private:
    std::vector<double> times_;
};

// The replay's steps in the window client's loop. Before the mission's
// controls come up it presses the objective panel's start; from then on
// each frame poses the player from the path before the engine runs it.
// The first frames after the start (uploads, the first shaders) are not
// timed: the time of a frame is from the end of one swap to the next.
class TimedemoReplay {
public:
    static constexpr int kWarmupFrames = 3;
    TimedemoReplay(TimedemoPath path, int maxFrames) : path_(std::move(path)), maxFrames_(maxFrames) {}
    const TimedemoPath& path() const { return path_; }
    // Sets the chapter and level the path was recorded on (before its scene loads).
    void SelectLevel() const;
    // `playing`: the mission's controls are up and time runs.
    void BeforeFrame(bool playing, double unscaledNow);
    // `programsBuilt`: shader programs the renderer built for the frame
    // (RenderStats); those from the start on, warm-up frames too, are counted.
    void FrameDrawn(double seconds, double unscaledNow, int programsBuilt = 0);
    int programsBuiltInPlay() const { return builtInPlay_; }
    bool done() const { return done_ || !error_.empty(); }
    const std::string& error() const { return error_; }
    const FrameTimes& times() const { return times_; }

private:
    void Pose(const TimedemoPath::Sample& s) const;
    TimedemoPath path_;
    int maxFrames_ = 0;  // 0: the whole path
    bool started_ = false, done_ = false;
    int waited_ = 0, warm_ = 0, builtInPlay_ = 0;
    double t0_ = 0;
    FrameTimes times_;
    std::string error_;
};

// Writes the player's path from the frame the mission's controls first come
// up until the run ends (played by hand, or by a --play script's fight).
class TimedemoRecorder {
public:
    void FrameDone(bool playing, double unscaledNow);
    bool Save(const std::string& file, std::string& error);
    size_t samples() const { return path_.samples.size(); }

private:
    TimedemoPath path_;
    bool started_ = false;
    double t0_ = 0;
};

}  // namespace rifle
