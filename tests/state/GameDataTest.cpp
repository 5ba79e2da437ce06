// The saved-data accessor: keys, defaults and types through the registered
// operations (the driver's route), nothing cached, nothing written by a
// getter, and the Instance rules.

#include "StateFixture.h"
#include "state/GameData.h"

using namespace rifle;

namespace {

// Both table-driven tests walk these rows: one reads every getter on an empty store, the other
// writes sample and reads it back. Keep sample different from fallback in a new row, or a getter
// that ignores the store and returns its default would pass the read-back.
struct Accessor {
    const char* getter;
    const char* setter;
    // Must match the store letter for letter and can't be worked out from the method names:
    // GetUnlockChapter uses "GetUnlcokChapter" and GetVolum uses "SoundVolume".
    const char* key;
    Json fallback;  // what a fresh install reads
    Json sample;    // a value to write; its JSON kind is the stored type
};

const std::vector<Accessor>& Accessors() {
    // Write float values with a decimal point: 1.0 becomes a JSON float and 1 an integer, and the
    // setter test chooses which stored type to demand from that kind. Float samples should be
    // exact in binary, as 0.25 and 0.5 are, because they are compared with EXPECT_EQ.
    static const std::vector<Accessor> kAccessors = {
        {"GetCoins", "SetCoins", "coins", 0, 1234},
        {"GetDefultGun", "SetDefultGun", "gunDefult", 0, 1},
        {"GetCurrentGunIndex", "SetCurrentGunIndex", "currentGun", 1, 4},
        {"GetSelectedGun", "SetSelectedGun", "SelectedGun", 0, 3},
        {"GetGuns", "SetGuns", "Guns", -1, 2},
        {"GetWatchVideo1", "SetWatchVideo1", "GetWatchVideo1", 0, 1},
        {"GetWatchVideo2", "SetWatchVideo2", "GetWatchVideo2", 0, 2},
        {"GetWatchVideo3", "SetWatchVideo3", "GetWatchVideo3", 0, 3},
        {"GetWatchVideo4", "SetWatchVideo4", "GetWatchVideo4", 0, 4},
        {"GetGraphicLevel", "SetGraphicLevel", "GraphicSetting", 2, 0},
        {"GetVolum", "SetVolum", "SoundVolume", 1.0, 0.25},
        {"GetSenstivty", "SetSenstivty", "senstivity", 1.0, 0.5},
        {"GetPlayFirstTime", "SetPlayFirstTime", "GetPlayFirstTime", 0, 1},
        {"GetPlayer", "SetPlayer", "Player", 0, 5},
        {"GetPurchasedPlayer", "SetPurchasedPlayer", "purchaseItem", 0, 6},
        {"getAmmo", "SetAmmo", "Ammo", 0, 30},
        {"GetFirestTimeRun", "SetFirstTimeRun", "isFirstTimeRun", 0, 1},
        {"GetToutial", "SetToutial", "Toturial", 0, 1},
        {"GetUnlockChapter", "SetUnlockChapter", "GetUnlcokChapter", 0, 2},
        {"GetPurchaseItemList", "SetPurchasedItemList", "PurchasedItem", Json::array({0}), Json::array({0, 1})},
    };
    return kAccessors;
}

class GameDataTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        data_ = engine().CreateObject("GameData")->AddComponent<GameData>();
    }

    // Looks the operation up by name and argument count, then runs it on the registered instance
    // rather than on data_. An unknown operation is recorded as a failure and gives null, so a
    // table loop goes on to its next row.
    Json Call(const char* op, Json args = Json::array()) {
        const TypeDesc* d = TypeRegistry::Find("GameData");
        const OperationInfo* info = d->FindOperation(op, static_cast<int>(args.size()));
        if (!info) {
            ADD_FAILURE() << "GameData has no operation " << op;
            return nullptr;
        }
        return info->call(d->instance(), args, GlobalValueContext::Get());
    }

    GameData* data_ = nullptr;
};

TEST_F(GameDataTest, FreshInstallReadsDefaultsAndWritesNothing) {
    for (const Accessor& a : Accessors()) {
        SCOPED_TRACE(a.getter);
        EXPECT_EQ(Call(a.getter), a.fallback);
        EXPECT_FALSE(Prefs().HasKey(a.key)) << "the getter wrote its default back";
    }
}

TEST_F(GameDataTest, SettersGoStraightToTheStoreAndGettersReadItBack) {
    for (const Accessor& a : Accessors()) {
        SCOPED_TRACE(a.setter);
        // The outer array is the argument list, so the sample [0, 1] travels as [[0, 1]]: one
        // argument, which is what the lookup by count needs.
        Call(a.setter, Json::array({a.sample}));
        auto stored = Prefs().Get(a.key);
        ASSERT_TRUE(stored.has_value());
        if (a.sample.is_array()) EXPECT_TRUE(std::holds_alternative<std::string>(*stored));
        else if (a.sample.is_number_float()) EXPECT_EQ(std::get<float>(*stored), a.sample.get<float>());
        else EXPECT_EQ(std::get<int>(*stored), a.sample.get<int>());
        EXPECT_EQ(Call(a.getter), a.sample);
    }
    // The list [0, 1] from the table's last row, pinned as the exact stored text. The round trip
    // alone would still pass if the encoding changed on both sides, yet lists saved earlier would
    // then no longer match.
    EXPECT_EQ(Prefs().GetString("PurchasedItem"), "AQAAAAABAAAA");

    // Nothing is cached: a value written behind GameData's back shows at once.
    Prefs().SetInt("coins", 77);
    Prefs().SetFloat("SoundVolume", 0.75f);
    EXPECT_EQ(data_->GetCoins(), 77);
    EXPECT_FLOAT_EQ(data_->GetVolum(), 0.75f);
}

// Six keys are written and four must go; the current gun and the second video count are the
// witnesses that the rest of the store is left alone.
TEST_F(GameDataTest, DeleteDataForgetsOnlyItsFourKeys) {
    data_->SetCoins(900);
    data_->SetGuns(3);
    data_->SetPurchasedItemList({0, 3});
    data_->SetAmmo(12);
    data_->SetCurrentGunIndex(4);
    data_->SetWatchVideo2(1);
    Call("DeleteData");
    for (const char* gone : {"coins", "Guns", "PurchasedItem", "Ammo"}) EXPECT_FALSE(Prefs().HasKey(gone)) << gone;
    EXPECT_EQ(data_->GetCurrentGunIndex(), 4);
    EXPECT_EQ(data_->GetWatchVideo2(), 1);
    // With its key gone the list reads as its default, {0}, not as an empty list.
    EXPECT_EQ(data_->GetPurchaseItemList(), std::vector<int>{0});
}

TEST_F(GameDataTest, TheFirstLiveOneStaysInstanceUntilItIsDestroyed) {
    ASSERT_EQ(GameData::Instance, data_);
    GameData* later = engine().CreateObject("Later")->AddComponent<GameData>();
    EXPECT_EQ(GameData::Instance, data_);

    // Destroying the holder empties the slot but doesn't promote a GameData that is already alive.
    // Only one that wakes while the slot is empty takes it, as next does below although later
    // still exists.
    DestroyImmediate(data_->gameObject());
    EXPECT_EQ(GameData::Instance, nullptr);
    EXPECT_EQ(TypeRegistry::Find("GameData")->instance(), nullptr);
    EXPECT_TRUE(Ref<GameData>(later)) << "made while the first lived, it stays a bystander";

    GameData* next = engine().CreateObject("Next")->AddComponent<GameData>();
    EXPECT_EQ(GameData::Instance, next);

    // A component on an inactive object has not been created yet as far as
    // the rules go; it wakes, and may register, when the object turns on.
    DestroyImmediate(next);
    GameObject* sleeper = engine().CreateObject("Sleeper");
    // The object is switched off before the component is added; in the other order the component
    // would wake at once and take the empty slot.
    sleeper->SetActive(false);
    GameData* dormant = sleeper->AddComponent<GameData>();
    EXPECT_EQ(GameData::Instance, nullptr);
    sleeper->SetActive(true);
    EXPECT_EQ(GameData::Instance, dormant);
}

}  // namespace
