// The app's own package identifier: a project setting,
//   "application": {"identifier": "com.korvane.rifleman"}
// read at start-up and on every ReloadProjectSettings (the default when the
// section or the key is missing).

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace rifle {
namespace {

constexpr const char* kDefaultIdentifier = "com.korvane.rifleman";

class ApplicationSettings : public EngineSystem {
public:
    void ApplyProjectSettings() override {
        std::string id = kDefaultIdentifier;
        const Json& project = Engine::Get().projectSettings();
        if (auto it = project.find("application"); it != project.end() && it->is_object())
            if (auto i = it->find("identifier"); i != it->end() && i->is_string() && !i->get<std::string>().empty())
                id = i->get<std::string>();
        Application::SetIdentifier(id);
    }
};

RIFLEMAN_SYSTEM(ApplicationSettings);

}  // namespace
}  // namespace rifle
