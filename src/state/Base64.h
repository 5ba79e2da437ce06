#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks), for the
// saved int arrays.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Base64 {
public:
    static std::string Encode(const std::vector<std::uint8_t>& bytes);
    // Empty when the text is not Base64: a length that is not a multiple of
    // 4, a character outside the alphabet, or "=" anywhere but the last one
    // or two places. Unused bits of the last group are ignored.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};
