// The driver's command lines: up to 16 lines of any bytes, each answered
// with one reply that is valid JSON. Frame counts are kept small, and the
// screenshot command (it writes files where it is told) is left out.

#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "platform/automation/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonReader.h"

namespace {

int FuzzDriver(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        rifle::fuzz::SharedEngine();
        rifle::Automation::StartLogCapture();
        rifle::Automation::SetMaxFramesPerCommand(3);
        return true;
    }();
    (void)ready;
    std::string_view all(reinterpret_cast<const char*>(data), size);
    for (int n = 0; n < 16 && !all.empty(); ++n) {
        const std::size_t end = all.find('\n');
        const std::string_view line = all.substr(0, end);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        rifle::Json cmd;
        std::string error;
        if (rifle::ParseJson(line, cmd, error) && cmd.is_object() && cmd.contains("op") && cmd["op"] == "screenshot") continue;
        rifle::Automation::LineResult r = rifle::Automation::RunLine(line, true);
        if (r.skipped) continue;
        rifle::Json reply;
        if (!rifle::ParseJson(r.reply, reply, error) || !reply.is_object() || !reply.contains("ok")) __builtin_trap();
    }
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(driver, FuzzDriver)
