#pragma once
// A second, simpler AppLovin listener: it keeps the last event text under
// the saved key "a", pauses all game audio while an ad plays and resumes it
// afterwards (and after an approved reward, which it does not pay). It
// makes no reachability test.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class AppLovinAdEventListener : public rifle::Component {
public:
    void onAppLovinEventReceived(const std::string& ev);

    static void Describe(rifle::TypeInfo<AppLovinAdEventListener>& t);
};
