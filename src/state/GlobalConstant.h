#pragma once
// The shared mission state: counters and one-shot flags that mission code,
// menus and the character framework hand each other. Static for the whole
// process, so values carry over scene loads; a mission resets only what it
// owns. A flag's consumer clears it when it acts.

#include "platform/engine/TypeInfo.h"

class GlobalConstant {
public:
    // Mission progress and targets.
    static inline int totalKill = 0;
    static inline int targetKill = 0;
    static inline int totalc4exploded = 0;
    static inline int targetc4exploded = 0;
    static inline int TargetHelicpterDestroy = 0;
    static inline int rewardCount = 0;
    static inline int selectedlevel = 0;
    static inline int currentLevel = 0;
    static inline int currentChapterPlay = 1;
    static inline float levelTime = 0.0f;

    // Mission outcome and pause.
    static inline bool isGameOver = false;
    static inline bool isSuccess = false;
    static inline bool isPause = false;

    // One-shot events.
    static inline bool isNearToDie = false;
    static inline bool isGarnadeFinished = false;
    static inline bool coinsBoxTrigger = false;
    static inline bool isHited = false;

    // Combat, player and weapon values.
    static inline bool isFirstShootFire = false;
    static inline int numOfGarnad = 3;
    static inline int numOfGarnadUsed = 0;  // grenades still held, despite the name
    static inline float senstivity = 1.0f;
    static inline bool isAutoFire = true;
    static inline bool isLastBullet = false;
    static inline bool timeReset = false;
    static inline bool actionCameStop = false;
    static inline bool isFastPoint = false;
    static inline bool isThermalEffect = false;

    // C4.
    static inline int c4pointId = -1;
    static inline bool isInC4State = false;
    static inline bool isC4buttonPress = false;
    static inline float C4DestroyTime = 0.0f;
    static inline bool C4Exlosion = false;
    static inline bool c4Area = false;

    // Partner.
    static inline bool isPartnerDie = false;
    static inline int deathCountPartner = 0;
    static inline bool isPartnerAIActive = false;

    // Menus, objective and rewards.
    static inline int watchVideo = 1;
    static inline bool isObjectivePannel = true;
    static inline bool comeFromGamePlay = false;
    static inline bool isGunStor = false;
    static inline bool isbuyItem = false;

    // Left over from features the game dropped; nothing reads them.
    static inline bool shootPos = false;
    static inline bool runOnFire = false;
    static inline bool isShootControlOn = false;
    static inline bool isRife = false;
    static inline bool isPistol = false;
    static inline bool isSwitchButtonPress = false;
    static inline bool isReloadingTime = false;
    static inline bool isEnemyFight = false;
    static inline bool isFastRunnig = false;
    static inline bool isOnGunShopingPoint = false;
    static inline bool isAmmoOut = false;
    static inline bool isguide = false;
    static inline bool isChangeControllToFire = false;
    static inline bool isOnVehicle = false;
    static inline bool isHumanFireOnCar = false;
    static inline bool enemyOnFront = false;
    static inline bool isFireing = false;
    static inline bool inCar = false;
    static inline bool policeManActive = false;
    static inline bool isOnBike = false;
    static inline bool isAttack = false;
    static inline int CurrrentGun = 0;
    static inline int ammoCount = 0;
    static inline int totalHelicpterDestroy = 0;
    static inline float playerStamina = 0.0f;
    static inline float firtFireTime = 0.8f;
    static inline float playerHealth = 100.0f;
    static inline float enemyHealth = 100.0f;
    static inline float HpDecRatioPlayer = 2.0f;
    static inline float HpDecRatioEnemy = 100.0f;
    static inline float hitPower = 5.0f;
    static inline bool isFightControlOn = true;

    static void Describe(rifle::TypeInfo<GlobalConstant>& t);
};
