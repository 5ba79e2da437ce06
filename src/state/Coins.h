#pragma once
// The saved coin balance, written through SavedData. The coin chest, the
// mission's pay, the reward payment, the offers, the store and GameData all
// go through it, so the balance follows SavedData's one overflow rule: a
// sum past the int limits stays at the limit instead of wrapping.

#include <cstdint>

namespace rifle {

class Coins {
public:
    // The saved balance (0 when none is saved).
    static int Balance();
    // Adds `amount` (negative to spend) and saves; the new balance.
    static int Add(std::int64_t amount);
    // Saves `balance`, clamped to the int range; the balance saved.
    static int Set(std::int64_t balance);
};

}  // namespace rifle
