/*
 * A component without state whose single operation ends the application.
 */
#pragma once
// A quit button's target.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class ApplicationManager : public rifle::Component {
public:
    void Quit();

    static void Describe(rifle::TypeInfo<ApplicationManager>& t);
};
