#pragma once
// Labels drawn straight onto the screen for one frame, outside any canvas
// (the frame-time display). A component hands its label in every frame it
// wants it shown, from Update or LateUpdate; the renderer draws the labels of
// the current frame over the canvases. Rects are in screen pixels with the
// origin at the top left and y growing downwards.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiRect.h"

namespace rifle {

class ScreenText : public EngineSystem {
public:
    struct Label {
        float x = 0, y = 0, width = 0, height = 0;  // from the top left, pixels
        std::string text;
        int fontSize = 14;                         // pixels
        Color color{1, 1, 1, 1};
        TextAnchor alignment = TextAnchor::UpperLeft;
    };

    void Draw(Label label);
    // The labels handed in during the current frame.
    const std::vector<Label>& labels() const;

    void BeginFrame() override;

private:
    std::vector<Label> labels_;
    long long frame_ = -1;
};

}  // namespace rifle
