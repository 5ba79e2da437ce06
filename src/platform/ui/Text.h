#pragma once
// A UI label. Measuring needs a font: without one (no "font" in the scene
// file) the preferred size is zero and the renderer uses its default.

#include <memory>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace rifle {

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;

    // The size the text needs, in canvas units.
    Vec2 preferredSize() const;
    float preferredWidth() const { return preferredSize().x; }

    static void Describe(TypeInfo<Text>& t);
};

}  // namespace rifle
