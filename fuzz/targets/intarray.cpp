// The saved int-array text ("PurchasedItem"): any stored text reads as an
// array or as empty, and whatever reads back writes back the same.

#include <string>

#include "FuzzTarget.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "state/StoredArrays.h"

namespace {

int FuzzIntArray(const std::uint8_t* data, std::size_t size) {
    rifle::Log::SetEcho(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    rifle::Prefs().SetString("PurchasedItem", text);
    const std::vector<int> read = StoredArrays::GetIntArray("PurchasedItem");
    if (StoredArrays::GetIntArray("PurchasedItem", 7, 3) != read) __builtin_trap();  // the key exists: no default
    StoredArrays::SetIntArray("PurchasedItem", read);
    if (StoredArrays::GetIntArray("PurchasedItem") != read) __builtin_trap();
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(intarray, FuzzIntArray)
