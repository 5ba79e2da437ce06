/*
 * Turns scene and template JSON into game objects, or into one error text naming the file and
 * object. Building runs in two phases: the object tree and its components are made first while
 * field values are queued, then overrides join the queue and the whole queue is applied, so a
 * field can refer to an object that appears later. Scenes are built from their JSON directly.
 * Templates are built once as a prototype, recorded as a plan of indexes, and spawned by replaying
 * that plan. The queues hold raw pointers into the JSON, which must outlive them.
 */
#include "platform/engine/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Template.h"
#include "platform/engine/TemplatePlan.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {
namespace {

// Counts template nesting only, as plain children keep their parent's depth. A template that
// contains itself ends in an error when an instance is met at depth 16, instead of recursing
// without end.
constexpr int kMaxTemplateDepth = 16;

// Paths of one file's objects ("/Canvas/Pause"), first in hierarchy order wins.
struct FileContext : ValueContext {
    std::string file;
    std::unordered_map<std::string, GameObject*> paths;

    // Gives null for a path that was not registered; it does not throw.
    GameObject* FindObject(const std::string& path) const override {
        auto it = paths.find(path);
        return it == paths.end() ? nullptr : it->second;
    }
    // Reads the names and children as they are at the time of the call, so it has to run once the
    // subtree is built. Objects added or renamed afterwards are not reflected in the paths.
    void Register(GameObject* g, const std::string& path) {
        paths.emplace(path, g);
        for (Transform* c : g->transform()->children()) Register(c->gameObject(), path + "/" + c->gameObject()->name);
    }
};

// Carries a finished message, with file and object already in it, up to the catch blocks that
// store it as the result's error text.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One field assignment put off until all objects exist. It owns only the path text; the component,
// the JSON value and the context are borrowed and must stay in place until the value has been
// applied.
struct PendingField {
    Component* component;
    const FieldInfo* field;
    const Json* value;
    const FileContext* context;
    std::string objectPath;
};

// Shortens a path for messages: with content directory /c, /c/scenes/A.scene.json becomes
// scenes/A.scene.json. A path outside it would start with "..", and is returned unchanged, as it
// is when the relative path cannot be computed.
std::string Label(const std::string& path, const Engine& engine) {
    std::error_code ec;
    auto rel = std::filesystem::relative(path, engine.contentDir(), ec);
    if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) return rel.string();
    return path;
}

// Holds the state of one build: the objects go to the result as they are made, while fields and
// overrides collect here until Finish runs. After a LoadError the result is half built and has to
// be discarded.
class Builder {
public:
    Builder(Engine& engine, LoadResult& result) : engine_(engine), result_(result) {}

    // Builds one object (and its children) from `j`; `path` is its path in `fc`.
    GameObject* Build(const Json& j, FileContext& fc, Transform* parent, const std::string& parentPath, int depth) {
        std::string where = parentPath + "/?";
        if (!j.is_object()) throw LoadError(fc.file + ": object under " + (parentPath.empty() ? "/" : parentPath) + ": expected a JSON object, got " + JsonKind(j));
        static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                      "components", "children", "template", "overrides"};
        auto nameIt = j.find("name");
        std::string name;
        if (nameIt != j.end()) {
            if (!nameIt->is_string()) throw LoadError(fc.file + ": object under " + parentPath + "/: name must be a string");
            name = nameIt->get<std::string>();
        }
        const bool isInstance = j.contains("template");
        // An instance may leave its name out, because the template's root already has one.
        if (name.empty() && !isInstance) throw LoadError(fc.file + ": object under " + (parentPath.empty() ? "/" : parentPath) + ": missing name");
        // Unknown keys are errors, so a misspelt key is reported instead of silently doing
        // nothing.
        for (const auto& [key, _] : j.items()) {
            bool known = false;
            for (const char* k : kKeys) known = known || key == k;
            if (!known) throw LoadError(fc.file + ": object " + parentPath + "/" + name + ": unknown key '" + key + "'");
        }

        GameObject* go = nullptr;
        if (isInstance) {
            const Json& t = j["template"];
            if (!t.is_string()) throw LoadError(fc.file + ": object " + parentPath + "/" + name + ": template must be a name");
            if (depth >= kMaxTemplateDepth)
                throw LoadError(fc.file + ": object " + parentPath + "/" + name + ": templates nest deeper than " + std::to_string(kMaxTemplateDepth));
            Template tmpl;
            try {
                tmpl = Template::Get(t.get<std::string>());
            } catch (const ValueError& e) {
                throw LoadError(fc.file + ": object " + parentPath + "/" + name + ": " + e.what());
            }
            // The instance is the template's own root, not a wrapper around it. The keys handled
            // below therefore replace the template's values on that object, and listed components
            // and children are added to what it already has.
            go = BuildTemplateRoot(tmpl, parent, depth + 1);
            if (!name.empty()) go->name = name;
        } else {
            go = Make(name, parent);
        }
        // Taken after the rename, so error messages show the name the object has in this file.
        const std::string path = parentPath + "/" + go->name;
        auto err = [&](const std::string& what) { return LoadError(fc.file + ": object " + path + ": " + what); };

        try {
            if (auto it = j.find("tag"); it != j.end()) {
                if (!it->is_string()) throw err("tag must be a string");
                if (!engine_.IsKnownTag(it->get<std::string>())) throw err("unknown tag '" + it->get<std::string>() + "'");
                go->tag = it->get<std::string>();
            }
            if (auto it = j.find("layer"); it != j.end()) {
                if (it->is_number_integer()) {
                    // The range is checked on the JSON number before it is narrowed to int.
                    // Otherwise a value such as 4294967296 could wrap to 0 and pass as a valid
                    // layer.
                    if (!JsonIsIntegerIn(*it, 0, 31)) throw err("layer must be 0..31");
                    const int l = it->get<int>();
                    go->layer = l;
                } else if (it->is_string()) {
                    int l = engine_.LayerFromName(it->get<std::string>());
                    if (l < 0) throw err("unknown layer '" + it->get<std::string>() + "'");
                    go->layer = l;
                } else {
                    throw err("layer must be a number or a layer name");
                }
            }
            if (auto it = j.find("active"); it != j.end()) {
                if (!it->is_boolean()) throw err("active must be true or false");
                go->SetActive(it->get<bool>());
            }
            if (auto it = j.find("position"); it != j.end())
                go->transform()->SetLocalPosition(ValueTraits<Vec3>::Read(*it, fc));
            if (auto it = j.find("rotation"); it != j.end())
                go->transform()->SetLocalRotation(ValueTraits<Quat>::Read(*it, fc));
            if (auto it = j.find("scale"); it != j.end()) go->transform()->SetLocalScale(ValueTraits<Vec3>::Read(*it, fc));
        } catch (const ValueError& e) {
            throw err(e.what());
        }

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) throw err("components must be an array");
            for (const Json& cj : *it) AddComponent(go, cj, fc, path);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) throw err("children must be an array");
            // Children belong to the same file, so they share its context and its template depth.
            for (const Json& ch : *it) Build(ch, fc, go->transform(), path, depth);
        }
        if (auto it = j.find("overrides"); it != j.end()) {
            if (!isInstance) throw err("overrides apply to template instances only");
            if (!it->is_array()) throw err("overrides must be an array");
            // Only remembered here. An inner template's overrides are pushed before those of the
            // instance that contains it, because the inner build has returned by this point. That
            // order decides which value wins later.
            overrides_.push_back({go, &*it, &fc, path});
        }
        return go;
    }

    // Gives the template its own context, so that paths written in its fields resolve inside this
    // copy and not in the file that uses it. The caller passes the depth already raised by one.
    GameObject* BuildTemplateRoot(const Template& t, Transform* parent, int depth) {
        auto fc = std::make_unique<FileContext>();
        fc->file = t.label();
        // Keeps a handle to the template, as queued fields and overrides point into its JSON long
        // after the caller's local Template is gone.
        used_.push_back(t);
        FileContext& ref = *fc;
        contexts_.push_back(std::move(fc));
        GameObject* root = Build(t.data(), ref, parent, "", depth);
        // Registered before the caller renames the root or adds children to it. A template whose
        // root is "Tank" can keep using "/Tank/Gun" even when the instance is called "Boss".
        ref.Register(root, "/" + root->name);
        return root;
    }

    // Creates the component right away but only queues its fields, since a reference may name an
    // object that is not built yet. Unknown fields are still reported here, before any value is
    // applied.
    void AddComponent(GameObject* go, const Json& cj, const FileContext& fc, const std::string& path) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            throw LoadError(fc.file + ": object " + path + ": a component needs a \"type\"");
        std::string typeName = cj["type"].get<std::string>();
        const TypeDesc* type = TypeRegistry::Find(typeName);
        if (!type) throw LoadError(fc.file + ": object " + path + ", component " + typeName + ": unknown component");
        if (!type->IsComponent())
            throw LoadError(fc.file + ": object " + path + ", component " + typeName + ": not a component type");
        Component* c = go->AddComponent(*type);
        for (const auto& [key, value] : cj.items()) {
            // Registered fields are tested first, so a type that registers a field named "enabled"
            // gets the value through that field and not through the component switch below.
            if (key == "type" || type->FindField(key)) continue;
            if (key == "enabled") {
                if (!value.is_boolean())
                    throw LoadError(fc.file + ": object " + path + ", component " + typeName + ", field enabled: expected bool, got " + JsonKind(value));
                c->SetEnabled(value.get<bool>());
                continue;
            }
            throw LoadError(fc.file + ": object " + path + ", component " + typeName + ", field " + key + ": unknown field");
        }
        QueueFields(c, cj, fc, path);
    }

    // Fields are set in the order the type registers them, whatever order
    // the file lists them in, so a value can rely on its limits being set.
    void QueueFields(Component* c, const Json& values, const FileContext& fc, const std::string& path) {
        for (const FieldInfo& f : c->type()->fields)
            if (auto it = values.find(f.name); it != values.end()) pending_.push_back({c, &f, &*it, &fc, path});
    }

    // Appends override values to the same queue as the components' own fields. ApplyFields works
    // from front to back, so the last entry wins: a speed of 3 in the template, 4 from a nested
    // instance and 5 from the outermost one are all set in turn, leaving 5. The component switch
    // is the exception and takes effect at once.
    void ApplyOverrides() {
        for (const Override& o : overrides_) {
            for (const Json& entry : *o.list) {
                std::string at = o.path;
                if (!entry.is_object()) throw LoadError(o.ctx->file + ": object " + at + ": each override is an object");
                // Without a "path" the override applies to the root of the instance.
                GameObject* target = o.root;
                auto stringKey = [&](const char* key) {
                    auto it = entry.find(key);
                    if (it == entry.end()) return std::string();
                    if (!it->is_string()) throw LoadError(o.ctx->file + ": object " + at + ": override " + key + " must be a string");
                    return it->get<std::string>();
                };
                std::string rel = stringKey("path");
                if (!rel.empty()) {
                    Transform* t = o.root->transform()->Find(rel);
                    if (!t) throw LoadError(o.ctx->file + ": object " + at + ": override path '" + rel + "' is not in the template");
                    target = t->gameObject();
                    // Extends the label so that later errors in this entry name the overridden
                    // child and not the instance root.
                    at += "/" + rel;
                }
                std::string typeName = stringKey("component");
                Component* c = target->GetComponent(typeName);
                if (!c) throw LoadError(o.ctx->file + ": object " + at + ", component " + typeName + ": no such component to override");
                auto fieldsIt = entry.find("fields");
                if (fieldsIt == entry.end() || !fieldsIt->is_object())
                    throw LoadError(o.ctx->file + ": object " + at + ", component " + typeName + ": an override needs \"fields\"");
                for (const auto& [key, value] : fieldsIt->items()) {
                    if (c->type()->FindField(key)) continue;
                    // A template's component switched off in this instance (a parachuting soldier's AI).
                    if (key == "enabled" && value.is_boolean()) {
                        c->SetEnabled(value.get<bool>());
                        continue;
                    }
                    throw LoadError(o.ctx->file + ": object " + at + ", component " + typeName + ", field " + key +
                                    (key == "enabled" ? ": expected bool, got " + JsonKind(value) : ": unknown field"));
                }
                // Uses the context of the file that wrote the override, so references in it
                // resolve against that file's objects and not the template's.
                QueueFields(c, *fieldsIt, *o.ctx, at);
            }
        }
    }

    // Runs the queue in order and stops at the first failure. Whatever a setter throws is
    // rewrapped with file, object, component and field, because the setter itself sees just the
    // value.
    void ApplyFields() {
        for (const PendingField& p : pending_) {
            try {
                p.field->set(*p.component, *p.value, *p.context);
            } catch (const std::exception& e) {
                throw LoadError(p.context->file + ": object " + p.objectPath + ", component " + p.component->TypeName() +
                                ", field " + p.field->name + ": " + e.what());
            }
        }
    }

    // The result owns the object and the returned pointer is borrowed. A parent is made before its
    // children, so the list runs parent first; Compile depends on that order for its parent
    // indexes.
    GameObject* Make(const std::string& name, Transform* parent) {
        auto go = std::make_unique<GameObject>(name);
        GameObject* raw = go.get();
        if (parent) raw->transform()->SetParent(parent, false);
        result_.objects.push_back(std::move(go));
        return raw;
    }

    // Held by pointer so that a context keeps its address while the vector grows; queued fields
    // and overrides refer to it.
    std::vector<std::unique_ptr<FileContext>> contexts_;
    std::vector<Template> used_;  // every template built, nested ones too
    const std::vector<PendingField>& pending() const { return pending_; }

private:
    // The list of one template instance, with the file context it was written in. The JSON pointer
    // is borrowed from that file's document.
    struct Override {
        GameObject* root;
        const Json* list;
        const FileContext* ctx;
        std::string path;
    };
    Engine& engine_;
    LoadResult& result_;
    std::vector<PendingField> pending_;
    std::vector<Override> overrides_;
};

// Every object exists now: overrides, then fields (references resolve).
void Finish(Builder& b, LoadResult& r) {
    // This step has to come first, as it adds the override values to the queue that the next one
    // applies.
    b.ApplyOverrides();
    b.ApplyFields();
    r.ok = true;
}

// Nothing of a failed file survives: its objects were never awake.
void Fail(LoadResult& r, const LoadError& e) {
    // The roots are borrowed pointers to objects owned by the other list, so both are emptied and
    // no pointer to a deleted object is left in the result.
    r.ok = false;
    r.error = e.what();
    r.roots.clear();
    r.objects.clear();
}

}  // namespace

namespace {

// ---- compiled templates ----

// Builds the template once (never woken) and writes down what was built.
void Compile(const Template& t, Engine& engine, TemplatePlan& plan) {
    plan = TemplatePlan{};
    // Set before the build, so a failure is remembered too: later spawns return the stored error
    // without building the prototype again.
    plan.compiled = true;
    LoadResult proto;
    Builder b(engine, proto);
    try {
        // Starts at depth 1, the depth a template has when placed directly in a scene, so the
        // nesting limit is the same on both routes.
        b.BuildTemplateRoot(t, nullptr, 1);
        Finish(b, proto);
    } catch (const LoadError& e) {
        plan.error = e.what();
        return;
    } catch (const Json::exception& e) {
        plan.error = t.label() + ": " + Utf8Safe(e.what());
        return;
    }
    // The prototype dies at the end of this function, so the plan cannot keep pointers to its
    // objects or components. These maps turn them into positions in the plan's lists.
    std::unordered_map<const GameObject*, int> objectIndex;
    std::unordered_map<const Component*, int> partIndex;
    for (const auto& o : proto.objects) {
        TemplatePlan::Object po;
        const Transform* tr = o->transform();
        po.name = o->name;
        po.tag = o->tag;
        po.layer = o->layer;
        po.active = o->activeSelf();
        // The parent is already in the map because the list runs parent first; at() would throw
        // otherwise. The root has no parent and gets -1.
        po.parent = tr->parent() ? objectIndex.at(tr->parent()->gameObject()) : -1;
        po.position = tr->localPosition();
        po.rotation = tr->localRotation();
        po.scale = tr->localScale();
        const int index = static_cast<int>(plan.objects.size());
        objectIndex.emplace(o.get(), index);
        plan.objects.push_back(std::move(po));
        for (const auto& c : o->components()) {
            partIndex.emplace(c.get(), static_cast<int>(plan.parts.size()));
            // Read after Finish, so the flag includes switches made by overrides, which leave no
            // entry in the field queue.
            plan.parts.push_back({index, c->type(), c->enabled()});
        }
    }
    std::unordered_map<const FileContext*, int> contextIndex;
    // One plan context per template file used, nested ones included, so that paths still resolve
    // within the file that wrote them.
    for (const auto& fc : b.contexts_) {
        TemplatePlan::Context pc;
        for (const auto& [path, go] : fc->paths) pc.paths.emplace(path, objectIndex.at(go));
        contextIndex.emplace(fc.get(), static_cast<int>(plan.contexts.size()));
        plan.contexts.push_back(std::move(pc));
    }
    // Copied in queue order, overrides last, so a replay ends with the same values. The error
    // prefix is composed now, while the prototype's components still exist to be named.
    for (const PendingField& p : b.pending())
        plan.fields.push_back({partIndex.at(p.component), p.field, p.value, contextIndex.at(p.context),
                               p.context->file + ": object " + p.objectPath + ", component " + p.component->TypeName() +
                                   ", field " + p.field->name});
    // The nested templates' JSON stays alive with the plan; the template's
    // own stays with the template (keeping it here would be a cycle).
    for (const Template& used : b.used_)
        if (&used.plan() != &plan) plan.kept.push_back(used);
}

// A compiled template's paths, pointing at the copy being spawned.
struct SpawnContext : ValueContext {
    // Both pointers are borrowed from BuildTemplate: the plan's path table gives an index, and the
    // list of new objects turns it into this copy's object. With "/Tank/Gun" recorded as 2, the
    // answer is the third object made.
    const TemplatePlan::Context* context = nullptr;
    const std::vector<GameObject*>* made = nullptr;
    GameObject* FindObject(const std::string& path) const override {
        auto it = context->paths.find(path);
        return it == context->paths.end() ? nullptr : (*made)[static_cast<std::size_t>(it->second)];
    }
};

}  // namespace

std::string SceneLoader::FileLabel(const std::string& path, const Engine& engine) { return Label(path, engine); }

bool SceneLoader::ReadJsonFile(const std::string& path, Json& out, std::string& error) {
    // Without a current engine there is no content directory to shorten against, so messages show
    // the path as given.
    std::string label = Engine::Current() ? Label(path, *Engine::Current()) : path;
    // The qualifier selects the free function; an unqualified name would find this class's own
    // three-argument method instead.
    return rifle::ReadJsonFile(path, label, out, error);
}

// Reads and builds a scene. If the JSON gives no name, the file name up to its first dot is used:
// "Level1.scene.json" gives "Level1", where dropping just the last extension would leave
// "Level1.scene".
LoadResult SceneLoader::LoadSceneFile(const std::string& path, Engine& engine) {
    Json doc;
    LoadResult r;
    if (!ReadJsonFile(path, doc, r.error)) return r;
    r = LoadSceneJson(doc, Label(path, engine), engine);
    if (r.ok && r.sceneName.empty()) {
        std::string stem = std::filesystem::path(path).filename().string();
        auto dot = stem.find('.');
        r.sceneName = dot == std::string::npos ? stem : stem.substr(0, dot);
    }
    return r;
}

// Builds all roots, then registers their paths, then applies fields, so a field in the first
// object can refer to the last one. Failures of the build come back as the result's error with no
// objects left in it.
LoadResult SceneLoader::LoadSceneJson(const Json& doc, const std::string& fileLabel, Engine& engine) {
    LoadResult r;
    try {
        if (!doc.is_object()) throw LoadError(fileLabel + ": a scene file holds a JSON object");
        for (const auto& [key, _] : doc.items())
            if (key != "name" && key != "objects") throw LoadError(fileLabel + ": unknown key '" + key + "'");
        if (doc.contains("name")) {
            if (!doc["name"].is_string()) throw LoadError(fileLabel + ": name must be a string");
            r.sceneName = doc["name"].get<std::string>();
        }
        Builder b(engine, r);
        auto fc = std::make_unique<FileContext>();
        fc->file = fileLabel;
        FileContext& ctx = *fc;
        b.contexts_.push_back(std::move(fc));
        // This is a copy, and the queued fields and overrides point into it, so it has to stay in
        // scope until Finish has run. A missing list counts as empty and gives a scene without
        // objects.
        const Json objects = doc.value("objects", Json::array());
        if (!objects.is_array()) throw LoadError(fileLabel + ": objects must be an array");
        for (const Json& o : objects) r.roots.push_back(b.Build(o, ctx, nullptr, "", 0));
        // Done after all roots are built, under their final names. Objects inside template
        // instances are therefore reachable too, through the instance's name.
        for (GameObject* root : r.roots) ctx.Register(root, "/" + root->name);
        Finish(b, r);
    } catch (const LoadError& e) {
        Fail(r, e);
    } catch (const Json::exception& e) {
        // A shape the checks above did not foresee: still one error, never a throw.
        Fail(r, LoadError(fileLabel + ": " + Utf8Safe(e.what())));
    }
    return r;
}

// Spawns one copy from the plan, compiling it on first use. Objects come first, then components,
// then fields, because the later steps look up the earlier ones by index and a field may refer to
// an object anywhere in the copy.
LoadResult SceneLoader::BuildTemplate(const Template& t, Engine& engine) {
    LoadResult r;
    TemplatePlan& plan = t.plan();
    if (!plan.compiled) Compile(t, engine, plan);
    if (!plan.error.empty()) {
        r.error = plan.error;
        return r;
    }
    std::vector<GameObject*> made;
    made.reserve(plan.objects.size());
    r.objects.reserve(plan.objects.size());
    for (const TemplatePlan::Object& o : plan.objects) {
        auto go = std::make_unique<GameObject>(o.name);
        GameObject* raw = go.get();
        raw->tag = o.tag;
        raw->layer = o.layer;
        Transform* tr = raw->transform();
        // Parents have lower indexes than their children, so the parent has already been made.
        if (o.parent >= 0) tr->SetParent(made[static_cast<std::size_t>(o.parent)]->transform(), false);
        tr->SetLocalPosition(o.position);
        tr->SetLocalRotation(o.rotation);
        tr->SetLocalScale(o.scale);
        // Only the inactive state is replayed, which relies on a new object being active; the
        // component switch below works the same way.
        if (!o.active) raw->SetActive(false);
        made.push_back(raw);
        r.objects.push_back(std::move(go));
    }
    std::vector<Component*> parts;
    parts.reserve(plan.parts.size());
    for (const TemplatePlan::Part& p : plan.parts) {
        Component* c = made[static_cast<std::size_t>(p.object)]->AddComponent(*p.type);
        if (!p.enabled) c->SetEnabled(false);
        // Added for enabled and disabled components alike, keeping positions equal to those in the
        // plan's part list, which the fields use as indexes.
        parts.push_back(c);
    }
    std::vector<SpawnContext> contexts(plan.contexts.size());
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        contexts[i].context = &plan.contexts[i];
        contexts[i].made = &made;
    }
    for (const TemplatePlan::Field& f : plan.fields) {
        try {
            f.field->set(*parts[static_cast<std::size_t>(f.part)], *f.value, contexts[static_cast<std::size_t>(f.context)]);
        } catch (const std::exception& e) {
            // Drops the whole copy at the first value that cannot be set, so the caller does not
            // receive a partly filled one.
            Fail(r, LoadError(f.where + ": " + e.what()));
            return r;
        }
    }
    // The template's root was the first object built, so it is the first one here. A successful
    // compile has at least that one object.
    r.roots.push_back(made.front());
    r.ok = true;
    return r;
}

}  // namespace rifle
