#pragma once
// Marks an objective for the navigation HUD (a C4 point, a helicopter): the
// minimap shows it, and the indicators point at it while it is off screen.
// Only active objectives count.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

class NavigationObjective : public rifle::Component {
public:
    rifle::Color color{1.0f, 0.8f, 0.1f, 1.0f};
    bool showOffScreen = true;  // an edge arrow while it is out of view

    static void Describe(rifle::TypeInfo<NavigationObjective>& t) {
        t.field("color", &NavigationObjective::color).field("showOffScreen", &NavigationObjective::showOffScreen);
    }
};
