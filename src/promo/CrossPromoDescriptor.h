#pragma once
// The parsed catalogue:
//   {"Version": 6, "AppsList-Android": [{"AppTitle": "...", "IconUrl": "https://...", "Id": "com.x.y"}]}
// Other keys are ignored; a missing "Version" is 0 and a missing list is
// empty. Refused (the reader's error): text that is not JSON, a document
// that is not an object, a "Version" that is not a whole number an int
// holds, a list that is not an array, an element that is not an object, and
// an "AppTitle", "IconUrl" or "Id" that is not a string.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promo/AppItem.h"

namespace rifle {

struct CrossPromoDescriptor {
    int Version = 0;
    int AppsCount = 0;  // the number of elements of the list
    std::vector<AppItem> Items;

    // The descriptor of `text`, or none with `error` saying why.
    static std::optional<CrossPromoDescriptor> Parse(std::string_view text, std::string& error);
};

}  // namespace rifle
