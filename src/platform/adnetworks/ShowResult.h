#pragma once
// How a video shown on a network ended, as its result callback reports it.

namespace rifle {

enum class ShowResult { Failed, Skipped, Finished };

}  // namespace rifle
