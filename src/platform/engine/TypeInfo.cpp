/*
 * Keeps the process-wide table of type descriptions and the by-name services built on it. Static
 * initialisers add entries before main, and each type's Describe then fills its entry in place.
 * Lookups hand out const pointers into the table, by name or by C++ type. The component searches
 * share two templates that walk the engine's objects with a predicate, while CallOperation
 * resolves an operation on the target's own description and logs what fails.
 */
#include "platform/engine/TypeInfo.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace rifle {
namespace {

// byName owns the descriptions and byType borrows them. Entries are never erased, so pointers from
// Find stay good until the registry is destroyed at exit.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeDesc>, std::less<>> byName;
    std::map<const std::type_info*, TypeDesc*> byType;
};

// Built on the first call, so a registration from any source file finds it ready whatever the
// order of static initialisation.
Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

TypeDesc& TypeRegistry::Add(const char* name, const std::type_info& type) {
    Registry& r = Reg();
    auto& slot = r.byName[name];
    if (slot) {
        // Two types under one name would let one silently shadow the other
        // (a test stand-in hiding the real component), so the program stops
        // before main. This runs from static initialisers: straight to stderr.
        std::fprintf(stderr, "Type %s is registered twice (%s and %s)\n", name, slot->cppType->name(), type.name());
        std::abort();
    }
    slot = std::make_unique<TypeDesc>();
    slot->name = name;
    slot->cppType = &type;
    r.byType[&type] = slot.get();
    return *slot;
}

const TypeDesc* TypeRegistry::Find(std::string_view name) {
    auto& m = Reg().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

const TypeDesc* TypeRegistry::Find(const std::type_info& type) {
    // Compares type_info objects by value, since one type may have several of them, for example
    // across shared libraries, and a lookup by address could then miss.
    for (auto& [t, d] : Reg().byType)
        if (*t == type) return d;
    return nullptr;
}

std::vector<const TypeDesc*> TypeRegistry::All() {
    std::vector<const TypeDesc*> out;
    for (auto& [_, d] : Reg().byName) out.push_back(d.get());
    return out;
}

const FieldInfo* TypeDesc::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeDesc::FindOperation(std::string_view n, int arity) const {
    // With arity -1 the overload registered first wins.
    for (const auto& o : operations)
        if (o.name == n && (arity < 0 || o.arity == arity)) return &o;
    return nullptr;
}

const StaticFieldInfo* TypeDesc::FindStaticField(std::string_view n) const {
    for (const auto& f : staticFields)
        if (f.name == n) return &f;
    return nullptr;
}

const StaticOperationInfo* TypeDesc::FindStaticOperation(std::string_view n, int arity) const {
    for (const auto& o : staticOperations)
        if (o.name == n && (arity < 0 || o.arity == arity)) return &o;
    return nullptr;
}

namespace {
template <class Match>
Component* FirstOf(Match&& match) {
    Component* found = nullptr;
    Engine::Get().Walk([&](GameObject* g) {
        for (const auto& c : g->components())
            if (!c->IsDestroyed() && match(c.get())) {
                found = c.get();
                return true;
            }
        return false;
    }, false);
    return found;
}

template <class Match>
void AllOf(Match&& match, std::vector<Component*>& out) {
    Engine::Get().Walk([&](GameObject* g) {
        for (const auto& c : g->components())
            if (!c->IsDestroyed() && match(c.get())) out.push_back(c.get());
        return false;
    }, false);
}
}  // namespace

Component* FindObjectOfType(const TypeDesc& type) {
    return FirstOf([&](const Component* c) { return c->type() == &type; });
}

std::vector<Component*> FindObjectsOfType(const TypeDesc& type) {
    std::vector<Component*> out;
    AllOf([&](const Component* c) { return c->type() == &type; }, out);
    return out;
}

Component* FindFirstComponent(bool (*match)(const Component*)) { return FirstOf(match); }
void FindAllComponents(bool (*match)(const Component*), std::vector<Component*>& out) { AllOf(match, out); }

bool CallOperation(Component* target, std::string_view operation, const Json& args) {
    if (!target) {
        Log::Error("Call " + std::string(operation) + ": the target is gone");
        return false;
    }
    // An array of two picks the two-argument overload. Anything but an array gives -1, which
    // matches by name alone; the operation's own arity check then throws, and the catch below logs
    // that arguments must be an array.
    int arity = args.is_array() ? static_cast<int>(args.size()) : -1;
    const OperationInfo* op = target->type() ? target->type()->FindOperation(operation, arity) : nullptr;
    if (!op) {
        Log::Error("Call: " + target->TypeName() + " has no operation " + std::string(operation) + " taking " +
                   std::to_string(arity) + " arguments");
        return false;
    }
    // Reading the arguments and running the operation both happen inside the try, so a
    // std::exception from either is logged and gives false. The operation's JSON result is
    // dropped.
    try {
        op->call(target, args, GlobalValueContext::Get());
    } catch (const std::exception& e) {
        Log::Error("Call " + target->TypeName() + "." + op->name + " failed: " + e.what());
        return false;
    }
    return true;
}

}  // namespace rifle
