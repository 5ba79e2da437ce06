#pragma once
// A template compiled into a flat build plan: the objects (parents first),
// their components, the field values to set in registration order and the
// file paths references resolve through. Made once per template file, the
// first time it is spawned, by building the template once and writing down
// what was built; every spawn then replays it without reading JSON keys,
// checking names or computing file labels again. A template that fails to
// build keeps its one error, which every spawn reports.
// Engine-internal: Template and SceneLoader use it.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Template.h"
#include "platform/engine/Value.h"

namespace rifle {

class TypeDesc;
struct FieldInfo;

struct TemplatePlan {
    struct Object {
        std::string name;
        std::string tag;
        int layer = 0;
        bool active = true;
        int parent = -1;  // index of an earlier object; -1 for the root
        Vec3 position{0, 0, 0};
        Quat rotation = QuatIdentity();
        Vec3 scale{1, 1, 1};
    };
    struct Part {  // a component
        int object = 0;
        const TypeDesc* type = nullptr;
        bool enabled = true;
    };
    struct Field {
        int part = 0;
        const FieldInfo* field = nullptr;
        const Json* value = nullptr;  // inside `kept`
        int context = 0;
        std::string where;  // "<file>: object <path>, component <type>, field <name>" for errors
    };
    struct Context {  // one file: the template or a template nested in it
        std::unordered_map<std::string, int> paths;
    };

    bool compiled = false;
    std::string error;
    std::vector<Object> objects;
    std::vector<Part> parts;
    std::vector<Field> fields;
    std::vector<Context> contexts;
    std::vector<Template> kept;  // the templates whose JSON the fields point into
};

}  // namespace rifle
