/*
 * IsThermalBtn toggles the player's request in isClick, and Update turns that request into the
 * actual view, spending energy and writing the result to CameraEffect. Both ask Fill whether
 * energy is left, so the gauge image is part of the logic and not just a display. CameraEffect
 * applies the value later in the same frame, in its LateUpdate.
 */
#include "combat/ThermalController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Slider.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ThermalController);

void ThermalController::Describe(TypeInfo<ThermalController>& t) {
    t.field("thermalImage", &ThermalController::thermalImage)
        .field("isClick", &ThermalController::isClick)
        .field("totalThermalAmount", &ThermalController::totalThermalAmount)
        .field("currentThermalAmount", &ThermalController::currentThermalAmount)
        .field("cameraEffect", &ThermalController::cameraEffect)
        .field("inputControl", &ThermalController::inputControl)
        .field("source", &ThermalController::source)
        .field("soundVisionOn", &ThermalController::soundVisionOn)
        .field("soundVisionOf", &ThermalController::soundVisionOf)
        .operation("IsThermalBtn", &ThermalController::IsThermalBtn);
}

void ThermalController::Start() {
    isClick = false;
    currentThermalAmount = totalThermalAmount;
    // The scene's switch, zoom reader and a source on the button itself
    // unless the designer wired others.
    if (!cameraEffect) cameraEffect = FindObjectOfType<CameraEffect>();
    if (!inputControl) inputControl = FindObjectOfType<InputControl>();
    if (!source) source = GetComponent<AudioSource>();
}

// No gauge reads as no energy.
float ThermalController::Fill() const {
    Image* gauge = thermalImage.get();
    return gauge ? gauge->fillAmount() : 0.0f;
}

void ThermalController::IsThermalBtn() {
    // An empty gauge blocks both directions, so isClick may stay true after the energy runs out;
    // Update's own check on Fill keeps the view off.
    if (Fill() <= 0) return;
    AudioSource* s = source.get();
    if (isClick) {
        if (s && soundVisionOf) s->PlayOneShot(soundVisionOf);
        isClick = false;
        return;
    }
    isClick = true;
    if (s && soundVisionOn) s->PlayOneShot(soundVisionOn);
    // The zoom moves only from its exact resting value, so a zoom the player has already chosen is
    // kept. Switching the view off leaves the slider alone.
    if (InputControl* in = inputControl.get())
        if (Slider* zoom = in->zoomSliderValue.get())
            if (zoom->value() == kZoomRest) zoom->SetValue(kZoomThermal);
}

void ThermalController::Update() {
    bool on = isClick && Fill() > 0;
    if (on) {
        currentThermalAmount -= Time::deltaTime;
        // After 2.5 s of a 10 s total the gauge reads 0.75. A total of 0 gives an empty gauge
        // instead of a division by zero.
        if (Image* gauge = thermalImage.get()) gauge->SetFillAmount(totalThermalAmount > 0 ? currentThermalAmount / totalThermalAmount : 0.0f);
    }
    // Written every frame, on or off, so a change made to m_Enable elsewhere lasts only until the
    // next Update here.
    if (CameraEffect* effect = cameraEffect.get()) effect->m_Enable = on;
}
