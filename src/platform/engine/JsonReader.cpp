#include "platform/engine/JsonReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace rifle {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    // Bounds for the second byte only; a few lead bytes narrow them below, while later bytes use
    // the full 0x80 to 0xBF.
    unsigned char lo = 0x80, hi = 0xBF;
    // 0xC0 and 0xC1 could only encode values below 0x80, which already fit in one byte, so they
    // fall through to 0 like a stray continuation byte.
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        // 0xED 0xA0 would begin U+D800, the first surrogate.
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        // 0xF4 0x8F 0xBF 0xBF is U+10FFFF, the last code point.
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must precede b(1): a sequence cut off by the end of the text would otherwise be read past
    // it.
    if (i + n > s.size()) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(k) < 0x80 || b(k) > 0xBF) return 0;
    return n;
}

// The deepest nesting of arrays and objects in `text`, stopping early once
// past `limit`; brackets inside strings do not count. Run before parsing so
// no walk of the document ever meets more than `limit` levels.
bool NestingWithin(std::string_view text, int limit, std::size_t& where) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string. A trailing backslash
            // just ends the loop.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With limit 2, "[[[" stops with where = 2, the third bracket.
            if (++depth > limit) {
                where = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            // Bracket pairing is not checked here; the parser rejects a mismatch.
            --depth;
        }
    }
    return true;
}

std::string Prefix(const std::string& label) { return label.empty() ? std::string() : label + ": "; }

}  // namespace

std::string Utf8Safe(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(s[i]));
            out += buf;
            // Steps over one byte only, so a valid character after a bad lead survives: bytes C3
            // 41 become "\xC3A".
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth) {
    std::size_t where = 0;
    if (!NestingWithin(text, maxDepth, where)) {
        error = "JSON nested deeper than " + std::to_string(maxDepth) + " levels (at byte " + std::to_string(where) + ")";
        return false;
    }
    // The parser takes a NUL byte for the end of the text, and would let
    // whatever follows one pass unread; JSON has no place for a raw NUL.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "malformed JSON: a NUL byte at byte " + std::to_string(nul) +
                (text.find_first_not_of(std::string_view(" \t\r\n\0", 5), nul) != std::string_view::npos
                     ? ", with trailing garbage after it"
                     : "");
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        error = "malformed JSON: " + Utf8Safe(e.what());
        return false;
    } catch (const Json::out_of_range& e) {
        // Numbers like 1e400 that no double holds.
        error = "number out of range: " + Utf8Safe(e.what());
        return false;
    } catch (const Json::exception& e) {
        error = "unreadable JSON: " + Utf8Safe(e.what());
        return false;
    }
    return true;
}

bool ReadFileBytes(const std::string& path, const std::string& label, std::string& out, std::string& error,
                   std::size_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = Prefix(label) + "cannot read the file (" + std::strerror(errno) + ")";
        return false;
    }
    // Checked before opening, since opening a FIFO could block.
    if (!S_ISREG(st.st_mode)) {
        error = Prefix(label) + "not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = Prefix(label) + "too large (" + std::to_string(static_cast<long long>(st.st_size)) + " bytes, at most " +
                std::to_string(maxBytes) + ")";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = Prefix(label) + "cannot read the file";
        return false;
    }
    // Sized from the earlier stat, so bytes appended since then are not read.
    out.assign(static_cast<std::size_t>(st.st_size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    if (static_cast<std::size_t>(in.gcount()) != out.size()) {
        // The file changed under us; take what was there.
        out.resize(static_cast<std::size_t>(in.gcount()));
    }
    return true;
}

bool ReadJsonFile(const std::string& path, const std::string& label, Json& out, std::string& error) {
    std::string text;
    if (!ReadFileBytes(path, label, text, error, kMaxJsonFileBytes)) return false;
    // ReadFileBytes has already added the label to its error; ParseJson knows no label, so its
    // text is prefixed here.
    std::string why;
    if (!ParseJson(text, out, why)) {
        error = Prefix(label) + why;
        return false;
    }
    return true;
}

std::string DumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace rifle
