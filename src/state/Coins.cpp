#include "state/Coins.h"

#include <algorithm>
#include <climits>

#include "platform/engine/KeyValueStore.h"

namespace rifle {

int Coins::Balance() { return Prefs().GetInt("coins", 0); }

int Coins::Add(std::int64_t amount) { return Set(std::int64_t{Balance()} + amount); }

int Coins::Set(std::int64_t balance) {
    const int clamped = static_cast<int>(std::clamp<std::int64_t>(balance, INT_MIN, INT_MAX));
    Prefs().SetInt("coins", clamped);
    return clamped;
}

}  // namespace rifle
