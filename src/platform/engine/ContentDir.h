#pragma once
// Where the game's content is read from, decided in one place.

#include <string>
#include <vector>

namespace rifle {

// Where scenes/ and assets/ are read from: the running engine's content
// folder, else the source tree the game was built from.
std::string ContentDir();
// An engine's content folder when none is given: $RIFLEMAN_CONTENT_DIR,
// else the source tree.
std::string DefaultContentDir();
// Where an asset may be found, in order: the content folder, then the
// game's own copy in the source tree (for content folders, a test's, that
// carry scenes without it). One entry when the two are the same.
std::vector<std::string> AssetCandidates(const std::string& path);

}  // namespace rifle
