/*
 * Exposes Quit by name, so a scene can call it, and hands it to Application.
 */
#include "menus/ApplicationManager.h"

#include "platform/engine/Application.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ApplicationManager);

void ApplicationManager::Describe(TypeInfo<ApplicationManager>& t) {
    t.operation("Quit", &ApplicationManager::Quit);
}

void ApplicationManager::Quit() { Application::Quit(); }
