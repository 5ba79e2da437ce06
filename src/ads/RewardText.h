#pragma once
// The fields of AppLovin's reward approval text
// ("REWARDAPPROVEDINFO|amount|currency"), shared by its two listeners.

#include <string>
#include <string_view>
#include <vector>

namespace ads {

// Splits at every bar; empty fields are kept.
std::vector<std::string> SplitAtBars(std::string_view text);
// A plain decimal number: optional spaces, an optional sign, digits with an
// optional fraction (or a fraction alone), optional spaces.
bool IsDecimalNumber(std::string_view text);

}  // namespace ads
