// Pointer dispatch: what is hit, who gets which event, and that the frame
// timing of taps and drags holds.

#include "ui/Probe.h"
#include "ui/UiFixture.h"
#include "platform/ui/RectMask.h"

using namespace rifle;

namespace {

using PointerTest = UiFixture;

TEST_F(PointerTest, TopmostRaycastTargetWins) {
    // Front canvas, enabled first but sorted above the back one.
    GameObject* front = MakeCanvas("Front", 5);
    MakeBox("Popup", front, {500, 500}, {200, 200});
    // Back canvas: Panel (0..600) with Card (100..300) and Sticker on it, and a label
    // over the card that lets hits through. Viewport clips Item to 400..500.
    GameObject* back = MakeCanvas("Back", 0);
    GameObject* panel = MakeBox("Panel", back, {0, 0}, {600, 600});
    MakeBox("Card", panel, {100, 100}, {200, 200});
    MakeBox("Sticker", panel, {250, 250}, {100, 100});  // a later sibling is on top
    MakeBox("Label", panel, {100, 100}, {200, 200})->GetComponent<Image>()->raycastTarget = false;
    GameObject* viewport = MakeBox("Viewport", panel, {400, 0}, {100, 100});
    viewport->AddComponent<RectMask>();
    MakeBox("Item", viewport, {-50, 0}, {300, 50});
    GameObject* hidden = MakeBox("Hidden", panel, {0, 0}, {50, 50});
    hidden->SetActive(false);

    const std::pair<Vec2, const char*> cases[] = {
        {{150, 150}, "Card"},  {{260, 260}, "Sticker"}, {{20, 20}, "Panel"},   {{450, 20}, "Item"},  {{390, 20}, "Panel"},
        {{550, 20}, "Panel"},  {{550, 550}, "Popup"}, {{650, 650}, "Popup"}, {{900, 300}, nullptr},
    };
    for (auto [at, want] : cases) {
        GameObject* hit = ui().RaycastUi(at);
        EXPECT_EQ(hit ? hit->name : "none", want ? want : "none") << at.x << "," << at.y;
    }
    // On equal sort orders the later enabled canvas is on top.
    front->GetComponent<Canvas>()->sortOrder = 0;
    EXPECT_EQ(ui().RaycastUi({550, 550})->name, "Panel");
}

TEST_F(PointerTest, TurnedRectsAreHitWhereTheyAreDrawn) {
    // A bar 200 x 20 from (300, 300), turned a quarter counter-clockwise about
    // its pivot (its bottom-left corner): drawn over x 280..300, y 300..500.
    // Its tip, a child 50 long at its far end, turns with it: y 450..500.
    GameObject* canvas = MakeCanvas();
    GameObject* bar = MakeBox("Bar", canvas, {300, 300}, {200, 20});
    MakeBox("Tip", bar, {150, 0}, {50, 20});
    bar->transform()->SetLocalRotation(QuatAngleAxis(90, Vec3(0, 0, 1)));
    const std::pair<Vec2, const char*> cases[] = {
        {{290, 350}, "Bar"}, {{290, 475}, "Tip"}, {{350, 310}, nullptr}, {{475, 310}, nullptr},
    };
    for (auto [at, want] : cases) {
        GameObject* hit = ui().RaycastUi(at);
        EXPECT_EQ(hit ? hit->name : "none", want ? want : "none") << at.x << "," << at.y;
    }
}

TEST_F(PointerTest, TapBetweenFramesGivesTheWholeSequenceInTheNextFrame) {
    GameObject* box = MakeBox("Box", MakeCanvas(), {0, 0}, {100, 100});
    Probe* p = box->AddComponent<Probe>();
    Touch(3, {50, 50}, true);
    Touch(3, {50, 50}, false);
    EXPECT_TRUE(p->pointer.empty());
    Frames(1);
    EXPECT_EQ(p->pointer, (std::vector<std::string>{"Enter", "Down", "Up", "Click", "Exit"}));
}

TEST_F(PointerTest, ReleasingElsewhereIsNoClickAndTheDownTargetStillGetsUp) {
    GameObject* canvas = MakeCanvas();
    Probe* a = MakeBox("A", canvas, {0, 0}, {100, 100})->AddComponent<Probe>();
    Probe* b = MakeBox("B", canvas, {200, 0}, {100, 100})->AddComponent<Probe>();
    input().SetMousePosition({50, 50});
    input().SetMouseButton(0, true);
    input().SetMousePosition({250, 50});
    input().SetMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(a->pointer, (std::vector<std::string>{"Enter", "Down", "Exit", "Up"}));
    EXPECT_EQ(b->pointer, (std::vector<std::string>{"Enter"}));  // the mouse stays over B
}

TEST_F(PointerTest, DragsGoToTheNearestHandlerThatWantsThem) {
    GameObject* canvas = MakeCanvas();
    GameObject* list = MakeBox("List", canvas, {0, 0}, {400, 400});
    Probe* listProbe = list->AddComponent<Probe>();
    listProbe->wantsDrag = true;
    Probe* item = MakeBox("Item", list, {0, 0}, {100, 100})->AddComponent<Probe>();

    // Under the threshold the item keeps its click; the list hears nothing.
    Touch(0, {50, 50}, true);
    Touch(0, {53, 50}, true);
    Touch(0, {53, 50}, false);
    Frames(1);
    EXPECT_EQ(item->pointer.back(), "Exit");
    EXPECT_NE(std::find(item->pointer.begin(), item->pointer.end(), "Click"), item->pointer.end());
    EXPECT_EQ(listProbe->pointer, std::vector<std::string>{});

    // Past it the list takes the drag, with the distance covered so far,
    // and the item's click is off.
    item->pointer.clear();
    Touch(0, {50, 50}, true);
    Frames(1);
    Touch(0, {60, 50}, true);
    Frames(1);
    Touch(0, {70, 55}, true);
    Frames(1);
    Touch(0, {70, 55}, false);
    Frames(1);
    EXPECT_EQ(listProbe->pointer, (std::vector<std::string>{"BeginDrag", "Drag 10,0", "Drag 10,5", "EndDrag"}));
    EXPECT_EQ(item->pointer, (std::vector<std::string>{"Enter", "Down", "Up", "Exit"}));

    // Pressed directly, a drag handler gets the very first pixel.
    listProbe->pointer.clear();
    Touch(1, {300, 300}, true);
    Frames(1);
    Touch(1, {301, 300}, true);
    Frames(1);
    EXPECT_EQ(listProbe->pointer, (std::vector<std::string>{"Enter", "Down", "BeginDrag", "Drag 1,0"}));
}

TEST_F(PointerTest, WorldObjectsGetEventsThroughThePickerUnlessAWidgetCovers) {
    MakeBox("Hud", MakeCanvas(), {0, 0}, {100, 100});
    GameObject* crate = engine().CreateObject("Crate");
    Probe* p = crate->AddComponent<Probe>();
    ui().SetWorldPicker([&](Vec2 at) { return at.x > 50 ? crate : nullptr; });
    Touch(0, {80, 80}, true);  // on the HUD box
    Touch(0, {80, 80}, false);
    Frames(1);
    EXPECT_TRUE(p->pointer.empty());
    EXPECT_EQ(ui().RaycastUi({80, 80})->name, "Hud");
    Touch(0, {300, 300}, true);
    Frames(1);
    EXPECT_TRUE(!ui().IsPointerOverUi(0));
    Touch(0, {300, 300}, false);
    Frames(1);
    EXPECT_EQ(p->pointer, (std::vector<std::string>{"Enter", "Down", "Up", "Click", "Exit"}));
}

TEST_F(PointerTest, DestroyedOrHiddenTargetsAreLeftAlone) {
    GameObject* canvas = MakeCanvas();
    GameObject* box = MakeBox("Box", canvas, {0, 0}, {100, 100});
    box->AddComponent<Probe>();
    Probe* under = MakeBox("Under", canvas, {0, 0}, {100, 100})->AddComponent<Probe>();
    under->gameObject()->transform()->SetSiblingIndex(0);
    Touch(0, {50, 50}, true);
    Frames(1);
    Destroy(box);
    Frames(1);  // the stale press target is gone, and nothing crashes
    Touch(0, {50, 50}, false);
    Frames(1);
    EXPECT_EQ(under->pointer, (std::vector<std::string>{"Enter", "Exit"}));
}

}  // namespace
