/*
 * Converts the designer's static app entries between JSON and MoreAppsStaticItem and registers
 * them as the component's "items" field.
 */
#include "promo/MoreAppsStaticList.h"

namespace rifle {

RIFLEMAN_COMPONENT(MoreAppsStaticList);

// Strict on names, lenient on absence: an unknown key such as "appID" throws, while a missing key
// leaves its field empty. Keys may come in any order.
MoreAppsStaticItem ValueTraits<MoreAppsStaticItem>::Read(const Json& j, const ValueContext& c) {
    if (!j.is_object()) throw ValueError("expected static app entry (object), got " + JsonKind(j));
    MoreAppsStaticItem e;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "icon") e.icon = ValueTraits<std::shared_ptr<Sprite>>::Read(*it, c);
        else if (k == "appName") e.appName = ValueTraits<std::string>::Read(*it, c);
        else if (k == "appId") e.appId = ValueTraits<std::string>::Read(*it, c);
        else throw ValueError("static app entry has no field '" + k + "' (icon, appName, appId)");
    }
    return e;
}

// Writes the same three keys that Read accepts; a further field has to be added in both.
Json ValueTraits<MoreAppsStaticItem>::Write(const MoreAppsStaticItem& e) {
    return Json{{"icon", ValueTraits<std::shared_ptr<Sprite>>::Write(e.icon)}, {"appName", e.appName}, {"appId", e.appId}};
}

void MoreAppsStaticList::Describe(TypeInfo<MoreAppsStaticList>& t) { t.field("items", &MoreAppsStaticList::items); }

}  // namespace rifle
