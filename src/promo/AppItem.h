#pragma once
// One app of the cross-promotion catalogue, as the descriptor lists it.

#include <string>

namespace rifle {

struct AppItem {
    std::string AppTitle;
    std::string IconUrl;
    std::string Id;  // the app's package identifier in the store
};

}  // namespace rifle
