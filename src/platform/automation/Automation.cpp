#include "platform/automation/Automation.h"

#include <cmath>
#include <map>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {
namespace {

std::map<std::string, CommandHandler, std::less<>>& Table() {
    static std::map<std::string, CommandHandler, std::less<>> t;
    return t;
}

float gFrameTime = 1.0f / 60.0f;
std::unique_ptr<LogCapture> gCapture;
bool gQuit = false;

}  // namespace

bool Automation::Register(const char* op, CommandHandler handler) {
    Table()[op] = std::move(handler);
    return true;
}

const CommandHandler* Automation::Find(std::string_view op) {
    auto it = Table().find(op);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> Automation::Ops() {
    std::vector<std::string> out;
    for (const auto& [k, _] : Table()) out.push_back(k);
    return out;
}

Json Automation::Execute(const Json& cmd) {
    try {
        if (!cmd.is_object()) throw CommandError("a command is a JSON object");
        auto it = cmd.find("op");
        if (it == cmd.end() || !it->is_string()) throw CommandError("missing \"op\"");
        const CommandHandler* h = Find(it->get<std::string>());
        if (!h) {
            std::string known;
            for (const std::string& op : Ops()) known += (known.empty() ? "" : ", ") + op;
            throw CommandError("unknown op '" + it->get<std::string>() + "' (known: " + known + ")");
        }
        Json value = (*h)(cmd);
        return Json{{"ok", true}, {"value", value}};
    } catch (const CommandError& e) {
        return Json{{"ok", false}, {"error", e.what()}};
    } catch (const ValueError& e) {
        return Json{{"ok", false}, {"error", e.what()}};
    } catch (const std::exception& e) {
        return Json{{"ok", false}, {"error", std::string("failed: ") + e.what()}};
    }
}

const Json& Automation::Require(const Json& cmd, const char* key) {
    auto it = cmd.find(key);
    if (it == cmd.end()) throw CommandError(std::string("missing \"") + key + "\"");
    return *it;
}

std::string Automation::RequireString(const Json& cmd, const char* key) {
    const Json& v = Require(cmd, key);
    if (!v.is_string()) throw CommandError(std::string("\"") + key + "\" must be a string");
    return v.get<std::string>();
}

double Automation::RequireNumber(const Json& cmd, const char* key) {
    const Json& v = Require(cmd, key);
    if (!v.is_number()) throw CommandError(std::string("\"") + key + "\" must be a number");
    return v.get<double>();
}

GameObject* Automation::RequireObject(const Json& cmd) {
    std::string key;
    if (cmd.contains("path")) key = RequireString(cmd, "path");
    else if (cmd.contains("name")) key = RequireString(cmd, "name");
    else throw CommandError("missing \"name\" (or \"path\")");
    GameObject* go = Engine::Get().FindAny(key);
    if (!go) throw CommandError("no object named '" + key + "'");
    return go;
}

Component* Automation::RequireComponent(const Json& cmd, GameObject* go) {
    std::string type = RequireString(cmd, "component");
    if (!TypeRegistry::Find(type)) throw CommandError("unknown component type '" + type + "'");
    Component* c = go->GetComponent(type);
    if (!c) throw CommandError("object '" + ObjectPath(go) + "' has no " + type);
    return c;
}

float Automation::FrameTime() { return gFrameTime; }
void Automation::SetFrameTime(float dt) { gFrameTime = dt; }
void Automation::StartLogCapture() {
    if (!gCapture) gCapture = std::make_unique<LogCapture>();
}

std::vector<Json> Automation::TakeLogLines() {
    std::vector<Json> out;
    if (!gCapture) return out;
    for (auto& l : gCapture->Take())
        out.push_back(Json{{"level", l.level == LogLevel::Error ? "error" : "info"}, {"text", l.text}});
    return out;
}

bool Automation::QuitRequested() { return gQuit; }
void Automation::RequestQuit() { gQuit = true; }

void Automation::RunFrames(long long n) {
    for (long long i = 0; i < n; ++i) Engine::Get().Frame(gFrameTime);
}

bool Automation::Matches(const Json& actual, const Json& expected) {
    if (expected.is_number() && actual.is_number()) {
        double a = actual.get<double>(), b = expected.get<double>();
        return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
    }
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (const auto& [k, v] : expected.items()) {
            auto it = actual.find(k);
            if (it == actual.end() || !Matches(*it, v)) return false;
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Matches(actual[i], expected[i])) return false;
        return true;
    }
    return actual == expected;
}

}  // namespace rifle
