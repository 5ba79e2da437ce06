/*
 * Registers a component whose SetActive operation can be bound by name and switches its own object
 * on or off.
 */
#include "platform/engine/ActiveSwitch.h"

#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_COMPONENT(ActiveSwitch);

void ActiveSwitch::Describe(TypeInfo<ActiveSwitch>& t) { t.operation("SetActive", &ActiveSwitch::SetActive); }

void ActiveSwitch::SetActive(bool on) { gameObject()->SetActive(on); }

}  // namespace rifle
