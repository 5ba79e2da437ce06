#pragma once
// Int arrays in the saved data: one text value per key, the Base64 of a kind
// byte (1, Int32) followed by each element as four bytes, least significant
// first whatever the machine's byte order.

#include <string>
#include <vector>

#include "platform/engine/TypeInfo.h"

class StoredArrays {
public:
    enum class ArrayType { Int32 = 1 };

    // Replaces whatever the key held. Always true.
    static bool SetIntArray(const std::string& key, const std::vector<int>& intArray);
    // Empty when the key is absent or its value is rejected (logged).
    static std::vector<int> GetIntArray(const std::string& key);
    // The most elements a default array may have: the game's own arrays hold
    // a few hundred at most.
    static constexpr int kMaxDefaultSize = 65536;
    // As above, but an absent key gives defaultSize copies of defaultValue.
    // A key that exists and is rejected still gives an empty array. A
    // defaultSize below 0 or above kMaxDefaultSize is logged as an error and
    // gives an empty array.
    static std::vector<int> GetIntArray(const std::string& key, int defaultValue, int defaultSize);

    static void Describe(rifle::TypeInfo<StoredArrays>& t);
};
