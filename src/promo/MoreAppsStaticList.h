#pragma once
// Entries a designer puts on the more-apps page before any catalogue is
// there: {"items": [{"icon": "promo/app.png", "appName": "...", "appId": "com.x.y"}]}.
// MoreAppsHandler lists them at its start and removes this component 0.1 s later.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Sprite.h"

namespace rifle {

struct MoreAppsStaticItem {
    std::shared_ptr<Sprite> icon;
    std::string appName;
    std::string appId;
};

template <>
struct ValueTraits<MoreAppsStaticItem> {
    static MoreAppsStaticItem Read(const Json& j, const ValueContext& c);
    static Json Write(const MoreAppsStaticItem& e);
    static std::string Name() { return "static app entry"; }
};

class MoreAppsStaticList : public Component {
public:
    std::vector<MoreAppsStaticItem> items;
    static void Describe(TypeInfo<MoreAppsStaticList>& t);
};

}  // namespace rifle
