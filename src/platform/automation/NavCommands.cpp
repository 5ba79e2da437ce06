// The driver's navigation commands: the path an agent would be given, and
// whether an object stands inside a box of the world (a yard, a room).

#include <cmath>
#include <vector>

#include "platform/automation/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/nav/NavMeshSystem.h"

namespace rifle {
namespace {

// Answers two driver queries about the running scene: the path between two points with its length
// and corners, and whether an object's position lies in an axis-aligned box. Both read their
// points through one helper, which turns a ValueError into a CommandError naming the key, so the
// sender learns which argument was bad.
Vec3 RequirePoint(const Json& cmd, const char* key) {
    const Json& j = Automation::Require(cmd, key);
    try {
        return ValueTraits<Vec3>::Read(j, GlobalValueContext::Get());
    } catch (const ValueError& e) {
        throw CommandError(std::string("\"") + key + "\": " + e.text());
    }
}

RIFLEMAN_DRIVER_COMMAND("navpath", [](const Json& cmd) -> Json {
    const Vec3 from = RequirePoint(cmd, "from");
    const Vec3 to = RequirePoint(cmd, "to");
    auto* nav = GetSystem<NavMeshSystem>();
    if (!nav || !nav->hasMesh()) throw CommandError("the scene has no navigation mesh");
    std::vector<Vec3> corners;
    if (!nav->CalculatePath(from, to, corners)) throw CommandError("\"from\" or \"to\" is not near the navigation mesh");
    float length = 0;
    // Starts at 1 because each step needs the corner before it; a lone corner gives length 0.
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    const Vec3 end = corners.back();
    // Height is ignored: an end 0.3 off in x and z is about 0.42 away and counts, 0.4 in both is
    // 0.57 and does not.
    const bool reached = std::hypot(end.x - to.x, end.z - to.z) < 0.5f;
    Json points = Json::array();
    for (const Vec3& c : corners) points.push_back(ValueTraits<Vec3>::Write(c));
    return Json{{"reached", reached}, {"length", length}, {"end", ValueTraits<Vec3>::Write(end)}, {"corners", points}};
});

RIFLEMAN_DRIVER_COMMAND("within", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    const Vec3 lo = RequirePoint(cmd, "min");
    const Vec3 hi = RequirePoint(cmd, "max");
    const Vec3 p = go->transform()->position();
    // Faces count as inside, and a min above its max on some axis matches nothing.
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
});

}  // namespace
}  // namespace rifle
