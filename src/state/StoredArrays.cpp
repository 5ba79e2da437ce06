/*
 * Packs an int array into a byte block kept as text in the preference store, and checks and
 * unpacks it on reading. The three-argument read only chooses between stored data and a default; a
 * key that exists goes to the one-argument read, which does all the validation. Nothing is kept
 * here between calls.
 */
#include "state/StoredArrays.h"

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "state/Base64.h"

using namespace rifle;

RIFLEMAN_CLASS(StoredArrays);

void StoredArrays::Describe(TypeInfo<StoredArrays>& t) {
    // The casts pick one overload each, since the bare name would be ambiguous.
    t.staticOperation("SetIntArray", &StoredArrays::SetIntArray)
        .staticOperation("GetIntArray", static_cast<std::vector<int> (*)(const std::string&)>(&StoredArrays::GetIntArray))
        .staticOperation("GetIntArray",
                         static_cast<std::vector<int> (*)(const std::string&, int, int)>(&StoredArrays::GetIntArray));
}

bool StoredArrays::SetIntArray(const std::string& key, const std::vector<int>& intArray) {
    std::vector<std::uint8_t> block;
    block.reserve(1 + 4 * intArray.size());
    block.push_back(static_cast<std::uint8_t>(ArrayType::Int32));
    for (int v : intArray) {
        // Unsigned, so a negative value splits by its bits: -2 is 0xFFFFFFFE and is stored as FE
        // FF FF FF.
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<std::uint8_t>(u >> shift));
    }
    Prefs().SetString(key, Base64::Encode(block));
    return true;
}

std::vector<int> StoredArrays::GetIntArray(const std::string& key) {
    std::optional<KeyValueStore::Value> stored = Prefs().Get(key);
    if (!stored) return {};
    // The game never writes anything but Base64 text here; a number or text
    // that does not decode counts as a corrupt file too.
    const std::string* text = std::get_if<std::string>(&*stored);
    std::optional<std::vector<std::uint8_t>> block = text ? Base64::Decode(*text) : std::nullopt;
    // An empty array still has its kind byte, so a valid block is 1 + 4n bytes: 9 bytes hold two
    // elements, while 8 leave a remainder of 3 and are refused.
    if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
        Log::Error("Corrupt preference file for " + key);
        return {};
    }
    if ((*block)[0] != static_cast<std::uint8_t>(ArrayType::Int32)) {
        Log::Error(key + " is not a " + "Int32" + " array");
        return {};
    }
    std::vector<int> out((block->size() - 1) / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* b = block->data() + 1 + 4 * i;
        // Widened before the shift, so a top byte of 128 or more never lands in the sign bit of an
        // int.
        const std::uint32_t u = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
                                (std::uint32_t{b[3]} << 24);
        out[i] = static_cast<std::int32_t>(u);
    }
    return out;
}

std::vector<int> StoredArrays::GetIntArray(const std::string& key, int defaultValue, int defaultSize) {
    // A stored empty array therefore comes back empty, not as the default.
    if (Prefs().HasKey(key)) return GetIntArray(key);
    // Must precede the cast to size_t below, which would turn -1 into an enormous size.
    if (defaultSize < 0) {
        Log::Error("GetIntArray " + key + ": default size " + std::to_string(defaultSize) + " is negative");
        return {};
    }
    if (defaultSize > kMaxDefaultSize) {
        Log::Error("GetIntArray " + key + ": default size " + std::to_string(defaultSize) + " is above the most, " +
                   std::to_string(kMaxDefaultSize));
        return {};
    }
    return std::vector<int>(static_cast<std::size_t>(defaultSize), defaultValue);
}
