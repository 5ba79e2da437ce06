#pragma once
// The one way JSON comes in: scene and template files, project.json, input
// bindings, clips, materials and the driver's commands all read through here.
// Every fault (not a regular file, too large, nested too deep, malformed,
// a number JSON cannot hold) becomes one error text; nothing throws.
//
// And the one way JSON goes out where the text may carry bytes from outside
// (driver replies, error texts): invalid UTF-8 is escaped, never thrown on.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"

namespace rifle {

// Deeper than any designer file needs, shallow enough that every recursive
// walk of a parsed document (builder, comparisons, dump) stays far from the
// stack's end.
constexpr int kMaxJsonDepth = 128;
// A level file is well under a megabyte; anything near this is not ours.
constexpr std::size_t kMaxJsonFileBytes = 32u << 20;
// Binary assets (sounds, meshes, fonts) are capped the same way.
constexpr std::size_t kMaxAssetFileBytes = 128u << 20;

// Parses `text`. On failure `error` says what and where (no file name).
bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth = kMaxJsonDepth);

// Reads a whole regular file of at most `maxBytes`. On failure `error` is
// "<label>: what" ("cannot read the file", "not a regular file", "too large");
// an empty label leaves just the what.
bool ReadFileBytes(const std::string& path, const std::string& label, std::string& out, std::string& error,
                   std::size_t maxBytes = kMaxAssetFileBytes);

// ReadFileBytes, then ParseJson; `error` is "<label>: what".
bool ReadJsonFile(const std::string& path, const std::string& label, Json& out, std::string& error);

// Compact text of `j`; bytes that are not UTF-8 become U+FFFD instead of
// throwing.
std::string DumpJson(const Json& j);

// `s` with every byte sequence that is not valid UTF-8 replaced by "\xNN"
// (so an error text about a bad byte still shows which byte).
std::string Utf8Safe(std::string_view s);

}  // namespace rifle
