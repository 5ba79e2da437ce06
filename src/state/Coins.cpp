/*
 * Reads the balance straight from the key-value store and leaves both writes to SavedData, which
 * clamps them to int range.
 */
#include "state/Coins.h"

#include "platform/engine/KeyValueStore.h"
#include "state/SavedData.h"

namespace rifle {

int Coins::Balance() { return Prefs().GetInt(SavedKey::kCoins, 0); }

int Coins::Add(std::int64_t amount) { return SavedData::AddInt(SavedKey::kCoins, amount); }

int Coins::Set(std::int64_t balance) { return SavedData::SetInt(SavedKey::kCoins, balance); }

}  // namespace rifle
