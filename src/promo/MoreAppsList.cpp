/*
 * Builds a vertical list of entry objects from a template and sizes the content to match. AddItem
 * places an entry by the number already held, then records it; Clear drops them all. Both end in
 * FitContent, so the content height follows entries_.
 */
#include "promo/MoreAppsList.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rifle {

RIFLEMAN_COMPONENT(MoreAppsList);

void MoreAppsList::Describe(TypeInfo<MoreAppsList>& t) {
    t.field("content", &MoreAppsList::content)
        .field("entryTemplate", &MoreAppsList::entryTemplate)
        .field("entryHeight", &MoreAppsList::entryHeight)
        .operation("Clear", &MoreAppsList::Clear);
}

void MoreAppsList::AddItem(std::shared_ptr<Sprite> icon, const std::string& title, std::function<void()> onClick) {
    RectTransform* parent = content.get();
    if (!parent || !entryTemplate) {
        Log::Error("MoreAppsList: no content or entry template on " + gameObject()->name);
        return;
    }
    // On failure nothing is recorded, so count() and the positions of later entries do not shift.
    GameObject* entry = Instantiate(entryTemplate, parent->gameObject()->transform());
    if (!entry) return;
    if (auto* rt = entry->GetComponent<RectTransform>()) {
        // Anchors and pivot sit at the top centre, so y runs downwards as negative values.
        rt->SetAnchors(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
        rt->pivot = Vec2(0.5f, 1.0f);
        // The size is read before push_back and so equals this entry's index: with a height of 120
        // the third entry sits at -240.
        rt->anchoredPosition = Vec2(0, -entryHeight * static_cast<float>(entries_.size()));
    }
    // The icon, title and button are each optional; a template lacking one still gives an entry
    // that takes up its row.
    if (Transform* i = entry->transform()->Find("Icon"))
        if (auto* image = i->gameObject()->GetComponent<Image>()) image->sprite = std::move(icon);
    if (Transform* t = entry->transform()->Find("Title"))
        if (auto* text = t->gameObject()->GetComponent<Text>()) text->text = title;
    if (auto* button = entry->GetComponent<Button>()) button->onClick.AddListener(std::move(onClick));
    entries_.push_back(entry);
    FitContent();
}

void MoreAppsList::Clear() {
    for (Ref<GameObject>& e : entries_) {
        if (GameObject* go = e.get()) {
            // Hides the entry at once, so it does not matter here when Destroy takes effect.
            go->SetActive(false);
            Destroy(go);
        }
    }
    entries_.clear();
    FitContent();
}

void MoreAppsList::FitContent() {
    // Three entries of 120 make 360; an empty list makes 0.
    if (RectTransform* c = content.get()) c->sizeDelta.y = entryHeight * static_cast<float>(entries_.size());
}

}  // namespace rifle
