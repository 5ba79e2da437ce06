// Driver commands for the app settings the menus touch: network
// reachability, the quality level, the current language and the app's
// identifier.

#include "platform/automation/Automation.h"
#include "platform/engine/Application.h"
#include "platform/l10n/Localization.h"

namespace rifle {
namespace {

// {"op":"net","reachable":false} pins reachability until set back (true,
// or null for the real answer); without "reachable" it only reports.
RIFLEMAN_DRIVER_COMMAND("net", [](const Json& cmd) -> Json {
    if (auto it = cmd.find("reachable"); it != cmd.end()) {
        if (it->is_null()) {
            Application::OverrideReachability({});
        } else if (it->is_boolean()) {
            const NetworkReachability r =
                it->get<bool>() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
            Application::OverrideReachability([r]() { return r; });
        } else {
            throw CommandError("\"reachable\" must be true, false or null");
        }
    }
    return Application::InternetReachability() != NetworkReachability::NotReachable;
});

// {"op":"quality","value":2} switches the level first (screenshots of each
// look); without "value" it only reports.
RIFLEMAN_DRIVER_COMMAND("quality", [](const Json& cmd) -> Json {
    if (auto it = cmd.find("value"); it != cmd.end()) {
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 2)
            throw CommandError("\"value\" must be a quality level 0, 1 or 2");
        QualitySettings::SetQualityLevel(static_cast<int>(it->get<long long>()));
    }
    return QualitySettings::GetQualityLevel();
});

// {"op":"app"}: the app's own identity, {"identifier": "com.korvane.rifleman"}
// (the "application" section of scenes/project.json).
RIFLEMAN_DRIVER_COMMAND("app", [](const Json&) -> Json { return Json{{"identifier", Application::Identifier()}}; });

RIFLEMAN_DRIVER_COMMAND("language", [](const Json&) -> Json { return Localization::CurrentLanguage(); });

}  // namespace
}  // namespace rifle
