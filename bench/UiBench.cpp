// UI and input costs per frame: hit testing a busy HUD under a moving
// finger, sampling input, and the reads game code makes every frame.

#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/ControlSet.h"
#include "platform/input/Input.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchInput.h"
#include "platform/input/TouchJoystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace rifle;

namespace {

RectTransform* Box(Engine& e, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* g = e.CreateObject("Box");
    g->transform()->SetParent(parent->transform(), false);
    auto* rt = g->AddComponent<RectTransform>();
    // Both anchors and the pivot sit at the parent's zero corner, so "at" is a plain offset from
    // that corner and "size" is the full size, not an amount added to a stretched parent.
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0, 0);
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    g->AddComponent<Image>();
    return rt;
}

// A canvas of N panels, each with three nested widgets, plus a control set.
void BuildHud(Engine& e, int panels) {
    GameObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < panels; ++i) {
        // Ten panels to a row, with 10 units between neighbours: panel 23 is column 3, row 2, at
        // (360, 120). A hundred panels reach 1190 across and 590 up.
        RectTransform* p = Box(e, canvas, Vec2(static_cast<float>(i % 10) * 120, static_cast<float>(i / 10) * 60), Vec2(110, 50));
        RectTransform* q = Box(e, p->gameObject(), Vec2(5, 5), Vec2(100, 40));
        Box(e, q->gameObject(), Vec2(5, 5), Vec2(40, 30));
        Box(e, q->gameObject(), Vec2(50, 5), Vec2(40, 30));
    }
    GameObject* set = e.CreateObject("Touch");
    set->transform()->SetParent(canvas->transform(), false);
    set->AddComponent<ControlSet>();
    // In canvas units the stick spans 50 to 250 both ways, over the lower panel rows.
    Box(e, set, Vec2(50, 50), Vec2(200, 200))->gameObject()->AddComponent<TouchJoystick>();
    Box(e, set, Vec2(1050, 50), Vec2(150, 150))->gameObject()->AddComponent<TouchButton>();
}

// One frame with a finger dragging across the HUD (hover, drag, hit tests).
void BM_HudFrameWithDraggingFinger(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    BuildHud(*engine, static_cast<int>(state.range(0)));
    InputSystem* in = GetSystem<InputSystem>();
    // The press lands in this untimed frame, so the loop times a held, moving finger and not a
    // touch that has just begun.
    in->SetTouch(0, Vec2(150, 150), true);
    engine->Frame(1.0f / 60);
    float x = 0;
    for (auto _ : state) {
        // Steps of 7 run up to 1204, the first value past 1200, then back to 0 with the finger
        // still down.
        x = x > 1200 ? 0 : x + 7;
        in->SetTouch(0, Vec2(x, 300), true);
        engine->Frame(1.0f / 60);
    }
    // Four boxes per panel: 100 for 25 panels, 400 for 100. The canvas, stick and button are not
    // counted.
    state.counters["widgets"] = static_cast<double>(state.range(0) * 4);
}
BENCHMARK(BM_HudFrameWithDraggingFinger)->Arg(25)->Arg(100);

void BM_RaycastUi(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    BuildHud(*engine, 100);
    UiSystem* ui = GetSystem<UiSystem>();
    float x = 0;
    for (auto _ : state) {
        x = x > 1200 ? 0 : x + 7;
        // In canvas units, height 330 crosses the sixth row (300 to 350) within its innermost
        // boxes (310 to 340), so the query meets the full nesting.
        benchmark::DoNotOptimize(ui->RaycastUi(Vec2(x, 330)));
    }
}
BENCHMARK(BM_RaycastUi);

// What a player controller reads each frame: buttons and axes, through
// the touch layer (a live control set) and directly.
void BM_FrameOfInputReads(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    BuildHud(*engine, 1);
    engine->Frame(1.0f / 60);
    for (auto _ : state) {
        float sum = TouchInput::GetAxis("Horizontal") + TouchInput::GetAxis("Vertical") + Input::GetAxis("Mouse X") +
                    Input::GetAxis("Mouse Y");
        // No input is fed here, so each read is false and the chain runs through all eight; a true
        // one would skip the rest.
        bool any = TouchInput::GetButtonDown("Fire") || TouchInput::GetButton("Fire") || Input::GetButtonDown("Jump") ||
                   Input::GetButtonDown("Reload") || Input::GetButtonDown("Grenade") || Input::GetButtonDown("NextWeapon") ||
                   Input::GetButton("Zoom") || Input::GetButtonDown("HealthRecover");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_FrameOfInputReads);

void BM_InputSample(benchmark::State& state) {
    auto engine = MakeBenchEngine();
    InputSystem* in = GetSystem<InputSystem>();
    bool held = false;
    for (auto _ : state) {
        // Flipping the key gives every sample a press or a release to handle.
        held = !held;
        in->SetKey("w", held);
        in->AddMouseMotion(Vec2(3, -1));
        // Called directly, so the rest of an engine frame stays out of the timing.
        in->BeginFrame();
    }
}
BENCHMARK(BM_InputSample);

}  // namespace

BENCHMARK_MAIN();
