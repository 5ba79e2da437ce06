// The input binding table (assets/input/bindings.json): any bytes through
// the JSON reader and the table's checks.

#include <string_view>

#include "FuzzTarget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonReader.h"
#include "platform/input/InputSystem.h"

namespace {

int FuzzBindings(const std::uint8_t* data, std::size_t size) {
    rifle::fuzz::SharedEngine();
    rifle::InputSystem* input = rifle::GetSystem<rifle::InputSystem>();
    rifle::Json doc;
    std::string error;
    if (!rifle::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), doc, error)) return 0;
    if (!input->LoadBindings(doc, "bindings", error) && error.empty()) __builtin_trap();
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(bindings, FuzzBindings)
