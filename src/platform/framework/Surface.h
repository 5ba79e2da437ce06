#pragma once
// What a collider is made of, for the effects a shot leaves on it and the
// sound of steps on it: "sand", "dirt", "grass", "stone", "metal", "wood",
// "water" or "flesh" (any other name falls back to the scene's default).
// Found on the object hit or the nearest above it.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Surface : public Component {
public:
    std::string kind = "stone";

    static void Describe(TypeInfo<Surface>& t) { t.field("kind", &Surface::kind); }
};

}  // namespace rifle
