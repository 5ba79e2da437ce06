/*
 * Runs text commands against the engine and answers each with a JSON reply. A line goes through
 * RunLine, which parses it, takes out the expectations, passes the rest to Execute and then judges
 * the reply. Execute finds the handler by its "op" in a table that Register fills, and turns
 * whatever standard exception the handler throws into an error reply. The Require helpers are for
 * handlers: they return a checked value or throw, so a handler needs no error path of its own.
 * Frame time, frame limit, log capture and the quit flag are shared by the whole process and keep
 * their values from one command to the next.
 */
#include "platform/automation/Automation.h"

#include <cmath>
#include <map>
#include <memory>
#include <new>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {
namespace {

// A local static is built on the first call, so Register works even when it runs before this
// file's globals are set up. std::less<> lets Find search with a string_view without building a
// string.
std::map<std::string, CommandHandler, std::less<>>& Table() {
    static std::map<std::string, CommandHandler, std::less<>> t;
    return t;
}

float gFrameTime = 1.0f / 60.0f;
std::unique_ptr<LogCapture> gCapture;
bool gQuit = false;
long long gMaxFrames = Automation::kMaxFramesPerCommand;

}  // namespace

// Registering an op again replaces its handler. The result is always true, so a call can
// initialise a static variable.
bool Automation::Register(const char* op, CommandHandler handler) {
    Table()[op] = std::move(handler);
    return true;
}

// The pointer leads into the map and stays good when other ops are added, because map entries do
// not move.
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
    } catch (const TextError& e) {
        // The whole text, NUL bytes too (the reply escapes them).
        return Json{{"ok", false}, {"error", Utf8Safe(e.text())}};
    } catch (const std::bad_alloc&) {
        // This handler must stand before the one for std::exception, which would match bad_alloc
        // too.
        return Json{{"ok", false}, {"error", "out of memory"}};
    } catch (const std::exception& e) {
        return Json{{"ok", false}, {"error", "failed: " + Utf8Safe(e.what())}};
    }
}

// The reference points into `cmd` and lives only as long as it does. A key whose value is null
// counts as present.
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
    // Every number the driver takes ends up in a float somewhere.
    const double d = v.get<double>();
    // The finite test is needed for NaN, which would pass the size comparison. The limit lies a
    // little under the largest float (about 3.4e38), so narrowing the result to float cannot
    // overflow.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
        throw CommandError(std::string("\"") + key + "\" must be a finite number a float can hold");
    return d;
}

// "path" wins when both keys are given, and a "path" that is not a string throws instead of
// falling back to "name". The result is never null.
GameObject* Automation::RequireObject(const Json& cmd) {
    std::string key;
    if (cmd.contains("path")) key = RequireString(cmd, "path");
    else if (cmd.contains("name")) key = RequireString(cmd, "name");
    else throw CommandError("missing \"name\" (or \"path\")");
    // Several objects may share a name or path (the paratroopers all land as
    // /Paratrooper, a dead one lingering switched off): an active one first.
    GameObject* go = Engine::Get().Find(key, false);
    if (!go) go = Engine::Get().FindAny(key);
    if (!go) throw CommandError("no object named '" + key + "'");
    return go;
}

Component* Automation::RequireComponent(const Json& cmd, GameObject* go) {
    std::string type = RequireString(cmd, "component");
    // Checked before the object is asked, so a misspelt type gets a different error from a
    // component the object lacks.
    if (!TypeRegistry::Find(type)) throw CommandError("unknown component type '" + type + "'");
    Component* c = go->GetComponent(type);
    if (!c) throw CommandError("object '" + ObjectPath(go) + "' has no " + type);
    return c;
}

float Automation::FrameTime() { return gFrameTime; }
void Automation::SetFrameTime(float dt) { gFrameTime = dt; }
void Automation::StartLogCapture() {
    // Starting again keeps the running capture.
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

long long Automation::MaxFramesPerCommand() { return gMaxFrames; }
void Automation::SetMaxFramesPerCommand(long long n) { gMaxFrames = n; }

void Automation::RunFrames(long long n) {
    // Checked before the first frame, so a refused count runs none. The limit itself is allowed,
    // and 0 does nothing.
    if (n < 0 || n > gMaxFrames)
        throw CommandError("at most " + std::to_string(gMaxFrames) + " frames a command, not " + std::to_string(n));
    // The frame time is read anew for each frame, and a quit request does not end the loop early.
    for (long long i = 0; i < n; ++i) Engine::Get().Frame(gFrameTime);
}

namespace {

Automation::LineResult RunLineUnguarded(std::string_view line, bool check) {
    using LineResult = Automation::LineResult;
    LineResult out;
    // A comment must start in the first column; an indented one goes to the parser. The "\r" makes
    // a blank line with a Windows line ending count as blank.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos || line.rfind("//", 0) == 0) {
        out.skipped = true;
        return out;
    }
    Json cmd;
    Json reply;
    // Null stands for "not given", so an expectation written as null tests nothing. They also stay
    // null when the line does not parse; such a line is then a problem only with `check`.
    Json expect, expectError, expectContains, expectNotContains;
    std::string error;
    if (!ParseJson(line, cmd, error)) {
        reply = Json{{"ok", false}, {"error", "malformed command: " + error}};
    } else {
        // Scenario expectations are checked here, never passed on.
        if (cmd.is_object()) {
            const std::pair<const char*, Json*> checks[] = {{"expect", &expect},
                                                             {"expect_error", &expectError},
                                                             {"expect_contains", &expectContains},
                                                             {"expect_not_contains", &expectNotContains}};
            for (const auto& [k, into] : checks) {
                auto it = cmd.find(k);
                if (it == cmd.end()) continue;
                *into = *it;
                // Erasing destroys the value `it` points to, so the copy has to come first.
                cmd.erase(k);
            }
        }
        reply = Automation::Execute(cmd);
    }
    out.reply = DumpJson(reply);

    const bool ok = reply.value("ok", false);
    const Json* value = reply.contains("value") ? &reply["value"] : nullptr;
    const std::string replyError = !ok && reply.contains("error") && reply["error"].is_string() ? reply["error"].get<std::string>() : "";
    // The first branch that applies decides, so at most one problem is reported. With
    // "expect_error" the other expectations are ignored; a string must occur in the error text,
    // while a value such as true accepts any error.
    if (!expectError.is_null()) {
        if (ok) out.problem = "expected an error";
        else if (expectError.is_string() && replyError.find(expectError.get<std::string>()) == std::string::npos)
            out.problem = "error does not mention " + DumpJson(expectError);
    } else if (!ok && (!expect.is_null() || !expectContains.is_null() || !expectNotContains.is_null() || check)) {
        out.problem = "command failed";
    } else if (!expect.is_null() && !Automation::Matches(value ? *value : Json(), expect)) {
        out.problem = "expected " + DumpJson(expect);
    } else if (expectContains.is_string() && DumpJson(value ? *value : Json()).find(expectContains.get<std::string>()) == std::string::npos) {
        // The search runs over the value's JSON text, so a string value is searched with its
        // quotes and escapes.
        out.problem = "value does not contain " + DumpJson(expectContains);
    } else if (expectNotContains.is_string() && DumpJson(value ? *value : Json()).find(expectNotContains.get<std::string>()) != std::string::npos) {
        out.problem = "value contains " + DumpJson(expectNotContains);
    }
    return out;
}

}  // namespace

Automation::LineResult Automation::RunLine(std::string_view line, bool check) {
    try {
        return RunLineUnguarded(line, check);
    } catch (const std::bad_alloc&) {
        // Reading the line or writing the reply ran out: the line's answer.
        LineResult out;
        out.reply = R"({"error":"out of memory","ok":false})";
        // Set even without `check`, and even if the line expected an error.
        out.problem = "command failed";
        return out;
    }
}

bool Automation::Matches(const Json& actual, const Json& expected) {
    if (expected.is_number() && actual.is_number()) {
        double a = actual.get<double>(), b = expected.get<double>();
        // The tolerance is relative above 1 and absolute below: an expected 1000 accepts 1000.05
        // (limit 0.1), an expected 0.5 accepts a difference of 0.0001 at most.
        return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
    }
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        // Only the expected keys are compared, so {"x":1} matches {"x":1,"y":2} and {} matches any
        // object. Arrays must agree in length and order.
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
