#pragma once
// Puts the current language's text for `key` on the Text label of its
// object, when it is enabled and whenever the language changes. A label
// whose text code has since written (a number, "Level 4") is left alone:
// the component only replaces a text it put there itself.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

class Text;

class LocalizedText : public Component {
public:
    std::string key;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Re-reads the text; `force` writes it even over a code-written text.
    void Refresh(bool force = false);

    static void Describe(TypeInfo<LocalizedText>& t);

private:
    std::string shown_;  // what this component last wrote
    bool wrote_ = false;
};

}  // namespace rifle
