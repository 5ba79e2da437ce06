/*
 * Converts bytes to padded Base64 text and back. Encode packs three bytes into a 24-bit number and
 * emits four 6-bit digits; Decode reverses this and returns nullopt for text it cannot accept.
 * SextetOf must stay the exact inverse of kAlphabet, or the two stop matching.
 */
#include "state/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the position in kAlphabet: 'b' is 27 and '0' is 52. Anything else, including '=' and line
// breaks, gives -1.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64::Encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The first byte takes the top bits: "Man" is 0x4D616E, which splits into 19, 22, 5, 46
        // and gives "TWFu".
        std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left over fills two digits, the second padded with zero bits: "M" gives "TQ==".
    if (rest == 1) {
        std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        // Two bytes fill three digits: "Ma" gives "TWE=".
        std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    // Padding is required, so unpadded text such as "TQ" is refused. Empty text passes and decodes
    // to an empty vector.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    // Counts at most two '=' at the very end; a third one reaches SextetOf and fails the decode.
    if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t padHere = last ? pad : 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int s = 0;
            if (k < 4 - padHere) {
                s = SextetOf(text[i + k]);
                if (s < 0) return std::nullopt;  // also catches a stray "="
            }
            // Padded places shift in zeros, so the real digits keep their position: "TQ==" gives
            // 0x4D0000, and with padHere at 2 only the top byte, 'M', is stored.
            v = (v << 6) | static_cast<std::uint32_t>(s);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (padHere < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (padHere < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}
