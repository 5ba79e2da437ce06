// Audio, animation and render data costs: the mixer callback, a game
// frame's mix of 32 voices with streamed music, the audio
// system's frame with many spatial voices, curve evaluation, animator
// parameter writes and clip playback with tracks (run in Release).

#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <cmath>
#include <filesystem>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace rifle;

namespace {

AudioClipRef Sine(int rate, int channels, float seconds) {
    std::vector<float> s(static_cast<size_t>(rate * seconds) * static_cast<size_t>(channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
    return AudioClip::Create("sine", channels, rate, std::move(s));
}

// One device callback's work: N voices resampled from 44.1 kHz into a
// 1024-frame stereo 48 kHz buffer.
void BM_MixerRender(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    AudioClipRef mono = Sine(44100, 1, 2), stereo = Sine(44100, 2, 2);
    std::vector<MixVoice> voices;
    for (int i = 0; i < n; ++i) {
        MixVoice v;
        v.id = static_cast<std::uint64_t>(i + 1);
        v.clip = (i % 2 ? stereo : mono).get();
        v.gainLeft = 0.5f;
        v.gainRight = 0.7f;
        v.pitch = 1.0f + 0.01f * static_cast<float>(i);
        v.loop = true;
        voices.push_back(v);
    }
    AudioMixer mixer(48000, 2);
    mixer.Apply(voices.data(), voices.size(), 0.8f);
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * n * 1024);
}
BENCHMARK(BM_MixerRender)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// One game frame's worth of sound (1/60 s: 800 frames at 48 kHz, stereo)
// with 32 voices: 31 of the game's own clips decoded at load (the six
// guns' shots and tails, explosions, shouts, steps...) and the menu music
// streamed from its Ogg file, through the limiter. The figure the device
// thread spends per game frame.
void BM_MixerFrame32Voices(benchmark::State& state) {
    std::vector<AudioClipRef> clips;
    const std::string dir = std::string(RIFLEMAN_CONTENT_DIR) + "/assets/";
    for (const char* name : {"sounds/weapons/pistol_shot.ogg", "sounds/weapons/smg_shot.ogg", "sounds/weapons/rifle_shot.ogg",
                             "sounds/weapons/shotgun_shot.ogg", "sounds/weapons/sniper_shot.ogg", "sounds/weapons/mg_shot.ogg",
                             "sounds/weapons/rifle_tail.ogg", "sounds/weapons/mg_tail.ogg", "sounds/combat/explosion_near.ogg",
                             "sounds/combat/rotor_loop.ogg", "sounds/voice/rifleman_alert.ogg", "sounds/steps/sand_0.ogg"}) {
        std::string error;
        AudioClipRef c = AudioClip::LoadAsset(dir + name, error);
        if (!c) {
            state.SkipWithError(error.c_str());
            return;
        }
        clips.push_back(c);
    }
    std::string error;
    AudioClipRef music = AudioClip::LoadAsset(dir + "music/menu.ogg", error);
    if (!music || !music->streamed) {
        state.SkipWithError("music/menu.ogg did not load as a streamed clip");
        return;
    }
    std::vector<MixVoice> voices;
    for (int i = 0; i < 32; ++i) {
        MixVoice v;
        v.id = static_cast<std::uint64_t>(i + 1);
        v.clip = i == 0 ? music.get() : clips[static_cast<std::size_t>(i) % clips.size()].get();
        v.gainLeft = 0.3f;
        v.gainRight = 0.2f;
        v.pitch = 1.0f + 0.003f * static_cast<float>(i);
        v.loop = true;
        voices.push_back(v);
    }
    AudioMixer mixer(48000, 2);
    mixer.Apply(voices.data(), voices.size(), 1.0f);
    std::vector<float> out(800 * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), 800);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 32 * 800);
}
BENCHMARK(BM_MixerFrame32Voices)->Unit(benchmark::kMicrosecond);

// Loading every clip the game ships (assets/sounds and assets/music): the
// time, and the memory the clips keep (decoded samples, or the Ogg bytes of
// a streamed one) as the counters "clips", "keptMB" and "streamed".
void BM_LoadEveryClip(benchmark::State& state) {
    const std::filesystem::path assets = std::filesystem::path(RIFLEMAN_CONTENT_DIR) / "assets";
    std::vector<std::string> files;
    for (const char* dir : {"sounds", "music"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(assets / dir))
            if (e.path().extension() == ".ogg" || e.path().extension() == ".wav") files.push_back(e.path().string());
    double kept = 0, streamed = 0;
    for (auto _ : state) {
        kept = streamed = 0;
        for (const std::string& f : files) {
            std::string error;
            AudioClipRef c = AudioClip::LoadAsset(f, error);
            if (!c) {
                state.SkipWithError((f + ": " + error).c_str());
                return;
            }
            kept += static_cast<double>(c->memoryBytes());
            streamed += c->streamed ? 1 : 0;
        }
    }
    state.counters["clips"] = static_cast<double>(files.size());
    state.counters["keptMB"] = kept / (1024.0 * 1024.0);
    state.counters["streamed"] = streamed;
}
BENCHMARK(BM_LoadEveryClip)->Unit(benchmark::kMillisecond)->Iterations(3);

// A frame of the engine with N looping spatial sources around a listener:
// advancing voices, distance and pan, handing the list to the device.
void BM_AudioFrame(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    Time::fixedDeltaTime = 1000;
    const int n = static_cast<int>(state.range(0));
    engine->CreateObject("Ears")->AddComponent<AudioListenerComponent>();
    AudioClipRef clip = Sine(22050, 1, 1);
    for (int i = 0; i < n; ++i) {
        GameObject* go = engine->CreateObject("Source");
        go->transform()->SetPosition(Vec3(static_cast<float>(i % 10) * 3, 0, static_cast<float>(i / 10) * 3));
        AudioSource* s = go->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1;
        s->Play();
    }
    engine->Frame(1.0f / 60.0f);
    for (auto _ : state) engine->Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AudioFrame)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_CurveEvaluate(benchmark::State& state) {
    AnimationCurve c;
    for (int i = 0; i < 16; ++i) c.AddKey(Keyframe{static_cast<float>(i), static_cast<float>(i * i), 1, 1});
    c.interpolation = AnimationCurve::Interpolation::Hermite;
    float t = 0, sum = 0;
    for (auto _ : state) {
        sum += c.Evaluate(t);
        t = t > 15 ? 0 : t + 0.37f;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CurveEvaluate);

// What a character does each frame: a few parameter writes by name.
void BM_AnimatorSetParameters(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    Animator* a = engine->CreateObject("Soldier")->AddComponent<Animator>();
    const std::string walk = "Walk", speed = "Speed", aim = "Aim", ammo = "Ammo";
    a->SetBool(walk, false);
    a->SetFloat(speed, 0);
    a->SetFloat(aim, 0);
    a->SetInteger(ammo, 0);
    int i = 0;
    for (auto _ : state) {
        a->SetBool(walk, (i & 8) != 0);
        a->SetFloat(speed, static_cast<float>(i % 7));
        a->SetFloat(aim, 0.5f);
        a->SetInteger(ammo, i % 30);
        ++i;
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_AnimatorSetParameters);

// A frame with N objects playing a looping clip with two tracks and an event
// (an operation call by name once a cycle).
void BM_AnimationFrame(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    Time::fixedDeltaTime = 1000;
    const int n = static_cast<int>(state.range(0));
    auto clip = AnimationClip::FromJson(Json::parse(R"({"length": 1, "loop": true,
        "events": [{"time": 0.5, "operation": "isPlaying"}],
        "tracks": [{"property": "localScale", "curve": [[0, 1], [0.5, 1.5], [1, 1]]},
                   {"property": "localPosition.y", "curve": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]]}]})"));
    for (int i = 0; i < n; ++i) {
        Animation* a = engine->CreateObject("Marker")->AddComponent<Animation>();
        a->clips = {clip};
        a->Play();
    }
    engine->Frame(1.0f / 60.0f);
    for (auto _ : state) engine->Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimationFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
