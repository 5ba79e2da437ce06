// The cross-promotion catalogue's reader on any downloaded or cached text:
// it either reads a descriptor whose count matches its items or refuses
// with a reason, and never crashes.

#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "promo/CrossPromoDescriptor.h"

namespace {

int FuzzPromoDescriptor(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto d = rifle::CrossPromoDescriptor::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (d && d->AppsCount != static_cast<int>(d->Items.size())) __builtin_trap();
    if (!d && error.empty()) __builtin_trap();
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(promo_descriptor, FuzzPromoDescriptor)
