/*
 * Smooths the frame time in `Update` and draws it as text in `LateUpdate`, so the label shows this
 * frame's average. The two share only `deltaTime`; `Label` turns it into milliseconds and a rate.
 */
#include "effects/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/ScreenText.h"

using namespace rifle;

RIFLEMAN_COMPONENT(FPSDisplay);

namespace {

// A number with `decimals` places, halves away from zero; an infinite one
// as "Infinity".
std::string Fixed(double v, int decimals) {
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (std::isnan(v)) return "NaN";
    const double scale = std::pow(10.0, decimals);
    // Rounded before printing because printf may take an exact half to the even digit: 0.5 with no
    // decimals becomes "1" here, not "0".
    const double rounded = std::round(v * scale) / scale;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    return buf;
}

}  // namespace

// Moves a tenth of the way to the newest frame time. Starting from 0, a first frame of 16.7 ms
// gives 1.67 ms, so the rate reads far too high for the first few dozen frames.
void FPSDisplay::Update() { deltaTime += (Time::unscaledDeltaTime - deltaTime) * 0.1f; }

std::string FPSDisplay::Label(float dt) {
    const double ms = static_cast<double>(dt) * 1000.0;
    // A frame time of 0 gives an infinite rate, which `Fixed` prints as a word.
    const double fps = 1.0 / static_cast<double>(dt);
    return Fixed(ms, 1) + " ms (" + Fixed(fps, 0) + " fps)";
}

void FPSDisplay::LateUpdate() {
    ScreenText* screen = GetSystem<ScreenText>();
    if (!screen) return;
    const int w = Screen::width(), h = Screen::height();
    ScreenText::Label l;
    l.x = 0;
    l.y = 0;
    l.width = static_cast<float>(w);
    // Whole-number division: a height of 1080 gives a box of 21 pixels and a font of 43.
    l.height = static_cast<float>(h * 2 / 100);
    l.fontSize = h * 2 / 50;
    l.color = Color{1, 1, 1, 1};
    l.alignment = TextAnchor::UpperCenter;
    l.text = Label(deltaTime);
    screen->Draw(std::move(l));
}
