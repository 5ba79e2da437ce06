// The shared mission state as the driver sees it: every field registered
// under its exact name, type and default, each bound to its own variable.

#include "StateFixture.h"
#include "state/GlobalConstant.h"

using namespace rifle;

namespace {

struct Expected {
    // Looked up exactly as spelled, so the odd spellings are part of what is tested.
    const char* name;
    const char* type;
    Json value;
};

const std::vector<Expected>& Defaults() {
    // Needs one row per registered field, since the sizes are compared as well. The values are
    // checked against live static variables, so the table holds only while nothing has left one of
    // them changed. Keep the decimal point on floats: the JSON kind picks the comparison used.
    static const std::vector<Expected> kDefaults = {
        {"totalKill", "int", 0}, {"targetKill", "int", 0}, {"totalc4exploded", "int", 0},
        {"targetc4exploded", "int", 0}, {"TargetHelicpterDestroy", "int", 0}, {"rewardCount", "int", 0},
        {"selectedlevel", "int", 0}, {"currentLevel", "int", 0}, {"currentChapterPlay", "int", 1},
        {"levelTime", "float", 0.0},
        {"isGameOver", "bool", false}, {"isSuccess", "bool", false}, {"isPause", "bool", false},
        {"isNearToDie", "bool", false}, {"isGarnadeFinished", "bool", false}, {"coinsBoxTrigger", "bool", false},
        {"isHited", "bool", false},
        {"isFirstShootFire", "bool", false}, {"numOfGarnad", "int", 3}, {"numOfGarnadUsed", "int", 0},
        {"senstivity", "float", 1.0}, {"isAutoFire", "bool", true}, {"isLastBullet", "bool", false},
        {"timeReset", "bool", false}, {"actionCameStop", "bool", false}, {"isFastPoint", "bool", false},
        {"isThermalEffect", "bool", false},
        {"c4pointId", "int", -1}, {"isInC4State", "bool", false}, {"isC4buttonPress", "bool", false},
        {"C4DestroyTime", "float", 0.0}, {"C4Exlosion", "bool", false}, {"c4Area", "bool", false},
        {"isPartnerDie", "bool", false}, {"deathCountPartner", "int", 0}, {"isPartnerAIActive", "bool", false},
        {"watchVideo", "int", 1}, {"isObjectivePannel", "bool", true}, {"comeFromGamePlay", "bool", false},
        {"isGunStor", "bool", false}, {"isbuyItem", "bool", false},
        {"shootPos", "bool", false}, {"runOnFire", "bool", false}, {"isShootControlOn", "bool", false},
        {"isRife", "bool", false}, {"isPistol", "bool", false}, {"isSwitchButtonPress", "bool", false},
        {"isReloadingTime", "bool", false}, {"isEnemyFight", "bool", false}, {"isFastRunnig", "bool", false},
        {"isOnGunShopingPoint", "bool", false}, {"isAmmoOut", "bool", false}, {"isguide", "bool", false},
        {"isChangeControllToFire", "bool", false}, {"isOnVehicle", "bool", false},
        {"isHumanFireOnCar", "bool", false}, {"enemyOnFront", "bool", false}, {"isFireing", "bool", false},
        {"inCar", "bool", false}, {"policeManActive", "bool", false}, {"isOnBike", "bool", false},
        {"isAttack", "bool", false},
        {"CurrrentGun", "int", 0}, {"ammoCount", "int", 0}, {"totalHelicpterDestroy", "int", 0},
        {"playerStamina", "float", 0.0},
        {"firtFireTime", "float", 0.8}, {"playerHealth", "float", 100.0}, {"enemyHealth", "float", 100.0},
        {"HpDecRatioPlayer", "float", 2.0}, {"HpDecRatioEnemy", "float", 100.0}, {"hitPower", "float", 5.0},
        {"isFightControlOn", "bool", true},
    };
    return kDefaults;
}

class GlobalConstantTest : public StateFixture {
protected:
    // The lookup result is dereferenced straight away, so GlobalConstant must already be
    // registered when a test first calls this.
    const TypeDesc& desc() { return *TypeRegistry::Find("GlobalConstant"); }
};

TEST_F(GlobalConstantTest, EveryFieldIsRegisteredWithItsTypeAndDefault) {
    for (const Expected& e : Defaults()) {
        SCOPED_TRACE(e.name);
        const StaticFieldInfo* f = desc().FindStaticField(e.name);
        // Stops the whole test at the first missing name, because f is dereferenced on the next
        // lines.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->typeName, e.type);
        // Float fields get a tolerant comparison: the default 0.8 is held as a float, about
        // 0.80000001, and would not equal the table's double exactly.
        if (e.value.is_number_float())
            EXPECT_FLOAT_EQ(f->get().get<float>(), e.value.get<float>());
        else
            EXPECT_EQ(f->get(), e.value);
    }
    // The loop shows that every row is registered; equal sizes then show that nothing else is,
    // provided no name appears in the table twice.
    EXPECT_EQ(desc().staticFields.size(), Defaults().size()) << "a registered field is missing from the table";
}

TEST_F(GlobalConstantTest, EachNameWritesItsOwnVariable) {
    // Change one field at a time through the table: two names bound to one
    // variable would move together.
    const auto& fields = desc().staticFields;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The snapshot is taken afresh in each round because earlier writes are not undone: once
        // totalKill has gone from 0 to 7, later rounds must expect 7. One snapshot before the loop
        // would report those old changes as failures.
        std::vector<Json> before;
        for (const auto& f : fields) before.push_back(f.get());
        Json changed;
        // The new value always differs from the old one, so a write that did nothing is caught: a
        // bool is flipped, c4pointId goes from -1 to 6, playerHealth from 100 to 107.5. Any type
        // other than bool and int is treated as a float. The sum is rounded to float because it is
        // compared exactly with what a float variable gives back; 0.8 plus 7.5 kept as a double
        // could differ in its last digits.
        if (fields[i].typeName == "bool") changed = !before[i].get<bool>();
        else if (fields[i].typeName == "int") changed = before[i].get<int>() + 7;
        else changed = static_cast<float>(before[i].get<double>() + 7.5);
        fields[i].set(changed, GlobalValueContext::Get());
        for (size_t k = 0; k < fields.size(); ++k)
            EXPECT_EQ(fields[k].get(), k == i ? changed : before[k]) << "writing " << fields[i].name << ", reading " << fields[k].name;
    }

    // The C++ names are the variables the driver writes.
    desc().FindStaticField("watchVideo")->set(6, GlobalValueContext::Get());
    desc().FindStaticField("senstivity")->set(0.25, GlobalValueContext::Get());
    // The loop above would also pass if two names of the same type were bound to each other's
    // variables, since each write would still move exactly one field. Reading one int and one
    // float by their C++ names ties those two to the right variable.
    EXPECT_EQ(GlobalConstant::watchVideo, 6);
    EXPECT_FLOAT_EQ(GlobalConstant::senstivity, 0.25f);
}

}  // namespace
