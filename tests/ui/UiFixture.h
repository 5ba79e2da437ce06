#pragma once
// An engine with the real input binding table, a 1280x720 screen (so a
// default canvas maps one unit to one pixel) and helpers to build widgets
// in code and to feed pointers and keys between frames.

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "platform/engine/Application.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        rifle::Screen::SetSize(1280, 720);
        EngineFixture::SetUp();
        std::filesystem::create_directories(content_ / "assets" / "input");
        std::filesystem::copy_file(std::filesystem::path(RIFLEMAN_CONTENT_DIR) / "assets" / "input" / "bindings.json",
                                   content_ / "assets" / "input" / "bindings.json");
        StartEngine();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        rifle::Screen::SetSize(1280, 720);
    }

    rifle::UiSystem& ui() { return *rifle::GetSystem<rifle::UiSystem>(); }
    rifle::InputSystem& input() { return *rifle::GetSystem<rifle::InputSystem>(); }
    rifle::GameObject* Obj(const std::string& name) { return engine().FindAny(name); }
    template <class T>
    T* Get(const std::string& name) {
        rifle::GameObject* g = Obj(name);
        return g ? g->GetComponent<T>() : nullptr;
    }

    rifle::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        rifle::GameObject* c = engine().CreateObject(name);
        c->AddComponent<rifle::Canvas>()->sortOrder = sortOrder;
        c->AddComponent<rifle::RectTransform>();
        return c;
    }

    // A rect; `min`/`max` are anchors, the rest as RectTransform has them.
    rifle::RectTransform* MakeRect(const std::string& name, rifle::GameObject* parent, rifle::Vec2 min, rifle::Vec2 max,
                                   rifle::Vec2 pivot, rifle::Vec2 pos, rifle::Vec2 size) {
        rifle::GameObject* g = engine().CreateObject(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        auto* rt = g->AddComponent<rifle::RectTransform>();
        rt->anchorMin = min;
        rt->anchorMax = max;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }

    // A hit-testable box with its lower-left corner at `at` (canvas units).
    rifle::GameObject* MakeBox(const std::string& name, rifle::GameObject* parent, rifle::Vec2 at, rifle::Vec2 size) {
        rifle::RectTransform* rt = MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, at, size);
        rt->gameObject()->AddComponent<rifle::Image>();
        return rt->gameObject();
    }

    // A finger (or the mouse) going down and up between two frames.
    void Touch(int id, rifle::Vec2 at, bool down) { input().SetTouch(id, at, down); }
};
