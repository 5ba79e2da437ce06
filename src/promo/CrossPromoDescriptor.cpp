/*
 * Reads the catalogue into a complete descriptor or gives none: the first bad value stops the
 * parse, and the items read so far are discarded with the local result. ParseJson handles the
 * syntax, then fields are found by key, so their order in the text does not matter. ReadText reads
 * the strings of an app and passes its error text up through Parse.
 */
#include "promo/CrossPromoDescriptor.h"

#include <limits>

#include "platform/engine/JsonReader.h"

namespace rifle {
namespace {

// The key is "AppsList" immediately followed by "-Android".
const std::string kAppsListKey = std::string("AppsList") + "-Android";

// A missing key leaves out as it was, which is empty for a new AppItem. A JSON null is present but
// not a string, so it is refused.
bool ReadText(const Json& item, const char* key, std::string& out, std::string& error) {
    auto it = item.find(key);
    if (it == item.end()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<CrossPromoDescriptor> CrossPromoDescriptor::Parse(std::string_view text, std::string& error) {
    Json doc;
    if (!ParseJson(text, doc, error)) return std::nullopt;
    if (!doc.is_object()) {
        error = "the descriptor is not an object";
        return std::nullopt;
    }
    CrossPromoDescriptor d;
    if (auto v = doc.find("Version"); v != doc.end()) {
        const bool whole = v->is_number_integer();
        // Unsigned values are compared as unsigned: 18446744073709551615 read as long long would
        // become -1 and seem to fit.
        const bool fits = whole && (v->is_number_unsigned() ? v->get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                                            : v->get<long long>() >= std::numeric_limits<int>::min() &&
                                                                  v->get<long long>() <= std::numeric_limits<int>::max());
        if (!fits) {
            error = "\"Version\" is not a whole number an int holds";
            return std::nullopt;
        }
        d.Version = static_cast<int>(v->get<long long>());
    }
    if (auto list = doc.find(kAppsListKey); list != doc.end()) {
        if (!list->is_array()) {
            error = "\"" + kAppsListKey + "\" is not an array";
            return std::nullopt;
        }
        for (const Json& node : *list) {
            if (!node.is_object()) {
                error = "an app of the list is not an object";
                return std::nullopt;
            }
            AppItem item;
            if (!ReadText(node, "AppTitle", item.AppTitle, error) || !ReadText(node, "IconUrl", item.IconUrl, error) ||
                !ReadText(node, "Id", item.Id, error))
                return std::nullopt;
            d.Items.push_back(std::move(item));
        }
        // Counted from the items read, so the two agree; without a list both keep their empty
        // defaults.
        d.AppsCount = static_cast<int>(d.Items.size());
    }
    return d;
}

}  // namespace rifle
