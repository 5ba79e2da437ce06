/*
 * Applies m_Enable once a frame to the overlay and to the shared flag that the enemies' renderers
 * follow.
 */
#include "combat/CameraEffect.h"

#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(CameraEffect);

void CameraEffect::Describe(TypeInfo<CameraEffect>& t) {
    t.field("m_Enable", &CameraEffect::m_Enable).field("nightVision", &CameraEffect::nightVision);
}

void CameraEffect::LateUpdate() {
    if (GameObject* overlay = nightVision.get())
        if (overlay->activeSelf() != m_Enable) overlay->SetActive(m_Enable);
    // Written even when no overlay is wired.
    GlobalConstant::isThermalEffect = m_Enable;
}
