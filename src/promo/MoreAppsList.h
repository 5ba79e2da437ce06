#pragma once
// The more-apps page's list: one entry view per added app, spawned from
// entryTemplate under `content` (top to bottom, entryHeight apart; the
// content grows to hold them). An entry template holds a Button on its
// root, an Image named "Icon" and a Text named "Title" below it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace rifle {

class MoreAppsList : public Component {
public:
    Ref<RectTransform> content;
    Template entryTemplate;
    float entryHeight = 120.0f;

    void AddItem(std::shared_ptr<Sprite> icon, const std::string& title, std::function<void()> onClick);
    void Clear();
    int count() const { return static_cast<int>(entries_.size()); }

    static void Describe(TypeInfo<MoreAppsList>& t);

private:
    void FitContent();
    std::vector<Ref<GameObject>> entries_;
};

}  // namespace rifle
