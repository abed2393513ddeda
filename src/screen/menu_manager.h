// The screen controller on "Canvas/script": the heads-up display with every
// balance and the clock, the offline reward, and the pop-ups other parts of
// the game open through it. Split by concern: menu_manager.cpp (start-up and
// the display refresh), right_menu.cpp (the right menu and its panels),
// camera_views.cpp (the camera switch and the preset views), badges.cpp (the
// marks on the buttons), music_clock_exit.cpp (the music panel, the tap sound,
// the clock and the exit) and the files named beside their fields below.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

class cameraControllerManager;

class MenuManager : public qe::Component {
  public:
    // Kept at load.
    cameraControllerManager* menu_manager = nullptr;
    qe::Component* MC = nullptr;  // the field controller on "mainManager"
    qe::Component* ES = nullptr;  // the input hub on "event_main"

    // The heads-up display.
    qe::Ref<qe::Label> userLevelText;
    qe::Ref<qe::Label> heartAmountText;
    qe::Ref<qe::Label> rewardAmountText_1, rewardAmountText_2, rewardAmountText_3;
    qe::Ref<qe::Label> farmAmountText_1, farmAmountText_2, farmAmountText_3;
    qe::Ref<qe::Label> drugAmount;
    qe::Ref<qe::Label> fieldCountText;
    qe::Ref<qe::Label> countHeart_Click, countHeart_Second;
    qe::Ref<qe::Label> currentTime;
    qe::Ref<qe::Label> currentRaceTime;
    qe::ObjRef skydome;
    float skyfalg = 0.01f;
    bool isDay = false;
    qe::ObjRef allGetBtn, allFeedBtn;
    qe::ObjRef indianMapBtn, mineMapBtn, greenMapBtn;
    qe::ObjRef noteSkillLock;
    std::vector<qe::ObjRef> rightMenuActive;
    bool isMainCam = true;
    qe::ObjRef rainBtn, sakuraBtn, indianNoteObj;
    qe::ObjRef rainObj, sakuraObj, indianNoteEffectObj;
    qe::ObjRef AnimalBuyPop;
    qe::ObjRef rewardRestTimePop;
    qe::Ref<qe::Label> rewardAmount;
    qe::ObjRef m_FriendPopTemplete, m_FamilyPopTemplete;
    qe::ObjRef familyPopTR;
    qe::ObjRef friendPop, familyPop;  // the friend and family cards last made
    qe::ObjRef collectAnimalPop;      // the collection panel; its child "script" lists the owned animals
    qe::ObjRef rewardNoticePop;
    qe::ObjRef loginBonusPop;
    qe::ObjRef rightMenu, leftMenu;
    qe::ObjRef CheckPopForBuy_1, CheckPopForBuy_2, WoodBuy10Btn, AcornBuy10Btn;
    // The gains of the wood and acorn packs: after a first purchase, and over
    // the still open confirmation; each has a child "txtReward" (jewel_goods.cpp).
    qe::ObjRef aniWood_one, aniAcorn_one, aniWood, aniAcorn;
    // The crop plots and the two sites that collect-all harvests (skill_buttons.cpp).
    qe::ObjRef farmBuild_1, farmBuild_2, farmBuild_3;
    qe::ObjRef homeBuild, indianBuild;
    // Hints of the tutorials (tutorial_hints.cpp).
    qe::ObjRef tutorial_1, tutorial_2, tutorialHand;
    qe::ObjRef tutorial_4, tutorial_4_Ani;
    qe::ObjRef tutorial_AnimalBuy_Click, tutorial_Build_Click, tutorial_homeUpgarad_Click,
        tutorial_food_Click;

    // The animal draws and the adoption show (animal_draws.cpp).
    qe::ObjRef CheckPopForGacha;  // the draw confirmation
    qe::ObjRef gachaEvent;        // the draw show at the cave
    qe::ObjRef normalEvent;       // the adoption show at the cave
    // The right menu and the panels it opens, one at a time.
    qe::ObjRef rightMenuBtn, center;
    std::vector<qe::ObjRef> rightMenuPopList;
    qe::ObjRef buildPop, inventoryPop, shopPop;
    qe::ObjRef achievementPop, configPop, bgmPop;
    qe::ObjRef WinPop, LosePop;
    qe::ObjRef noticePop;
    qe::Ref<qe::Label> noticePopText;
    qe::ObjRef GuidePop, goodPop;
    qe::ObjRef inforNotePop, inforNoteON, inforNoteOFF;

    // The camera switch and the preset views.
    qe::ObjRef MainCamera;
    qe::ObjRef MainCamImage, PanCamImage, focusCam, panCam;
    float resetPos_x = 0, resetPos_y = 0;
    float resetPos_z = 0;  // not read: the views never roll
    bool resetCompleted = false;

    static constexpr float hideSeekTime = 60;
    static constexpr float speed = 3;  // degrees per step of a view glide
    static constexpr float kViewDistance = 20;
    static constexpr float kViewStepSeconds = 0.01f;
    static constexpr float kPanFov = 60;
    static constexpr float kInventoryApplesAfter = 2, kInventoryHintFor = 5;
    static constexpr int kInventoryHintApples = 5;
    static constexpr float kSkyStepSeconds = 60;
    static constexpr float kSkyStep = 0.01f;
    static constexpr float kBadgeSeconds = 1;
    static constexpr int kMaxOfflineMinutes = 180;
    static constexpr float kRainCoolTime = 300, kSakuraCoolTime = 300, kNoteCoolTime = 180;

    void Start() override;
    void Update() override;
    void InitMenuManager();
    void OnRewardRestTimePop();
    void OnRewardRestTimePop_Close();
    void new_SetFriendPop(qe::GameObject* GO);
    void new_SetFamilyPop(qe::GameObject* GO);
    void On_Click_LoginBonusPop();
    void On_Click_LoginBonusPop_Close();
    // The badges (badges.cpp): marks that say something can be done behind a
    // button, recomputed once a second from the live balances and the save.
    qe::ObjRef newMarkforAnimalBuy;     // the animal-shop button
    qe::ObjRef newMarkforMission;       // the mission-board button
    qe::ObjRef newMarkforDaily;         // the board's daily tab
    qe::ObjRef newMarkforTotalAchieve;  // the board's achievement tab
    qe::ObjRef newMarkforQuest;         // the board's quest tab
    qe::ObjRef newMarkforBuildCollect;  // the buildings button
    void InitNewMark();
    void InitNewMark_Mission();
    void InitNewMark_BuildCollect();

    // The music panel, the tap sound, the clock and the exit (music_clock_exit.cpp).
    std::vector<qe::ObjRef> bgmBtn;       // by music number; each marks the choice with a child "select"
    std::vector<qe::ObjRef> tapSoundBtn;  // by tap-sound number, the same
    qe::ObjRef timeObj;                   // the clock on the screen
    qe::Ref<qe::Label> timeText;          // "ON" or "OFF" on the clock button
    void On_Click_Bgm();
    void On_Click_SelectBgm(int index);
    void On_Click_SelectTapSound(int index);
    void On_timeBtn_Click();
    void On_ClickExit();
    // The weather skills, collect-all and feed-all of the left menu (skill_buttons.cpp).
    void On_Click_Rain();
    void On_Click_Sakura();
    void On_Click_IndianNoteStart();
    void On_Click_TotalGet();
    void On_Click_TotalFood();
    qe::Routine ie_On_Click_TotalFood();
    // What collect-all takes of the plots and sites that are ready now, without
    // touching those that are not; the auto-collect boost runs it every second.
    void CollectReady();
    static constexpr float kFeedAllStepSeconds = 0.2f;

    // The day and night maps (day_night.cpp). The map switch exchanges the two
    // map scenes; the sky-only toggle fades the sky dome and loads nothing.
    static constexpr const char* kDayMap = "animal_main_day_new";
    static constexpr const char* kNightMap = "animal_main_night_new_0823";
    static constexpr float kDaySky = 0.01f, kNightSky = 0.5f, kNightMapSky = 0.3f;
    static constexpr float kSkyFadeStep = 0.01f, kSkyFadeWait = 0.1f, kMapSettleWait = 0.1f;
    qe::Ref<qe::Label> nightModeOnOffText;
    std::string sceneName, oldSceneName;
    void On_Click_ChangeDay();
    qe::Routine loadStart();
    void On_Click_NightMode();
    qe::Routine dayMode();
    qe::Routine nightMode();
    static void describeDayNight(qe::TypeBuilder<MenuManager>& t);
    // The jewel goods (jewel_goods.cpp): the two 24-hour boosts, 0 auto-collect
    // and 1 auto-feed, and the wood and acorn packs with their confirmations.
    static constexpr float kBoostSeconds = 86400;
    static constexpr int kBoostJewels = 100;
    static constexpr float kPackGainSeconds = 1.5f;
    void On_Click_Auto_Shop(int index);
    void On_Click_BuyWood();
    void On_Click_BuyAcorn();
    void On_Click_BuyWood_NO();
    void On_Click_BuyAcorn_NO();
    void On_Click_BuyWood_OK();
    void On_Click_ContinueBuyWood_OK();
    void On_Click_ContinueBuyWood10_OK();
    void On_Click_BuyAcorn_OK();
    void On_Click_ContinueBuyAcorn_OK();
    void On_Click_ContinueBuyAcorn10_OK();
    void OffAniWood();
    void OffAniWood_one();
    void OffAniAcorn();
    void OffAniAcorn_one();
    // A draw button: opens the confirmation when the jewels cover that draw.
    void On_Click_buyGacha(int index);
    void On_Click_buyGacha_NO();
    // The confirmation's OK: pays draw `index` and starts its show.
    void On_Click_buyGacha_OK(int index);
    qe::Routine startGacha(int index);
    // The adoption show for globalData.buyAnimalIndex; the animal is paid when it arrives.
    void BuyAnimal();
    qe::Routine startNormalAnimal();
    // The right menu: panel toggles of its buttons, close buttons, small pop-ups.
    void On_Click_TotalBuild();
    void On_Click_TotalAnimal();
    void On_Click_AnimalBuy();
    void On_Click_Inventory();
    void On_Click_Shop();
    void On_Click_Achievement();
    void On_Click_Config();
    void On_Click_Shop_Close();
    void On_Click_Inventory_Close();
    void On_Click_Achievement_Close();
    void On_Click_Config_Close();
    void On_Click_Bgm_Close();
    void On_Click_NoticePop_Close();
    void On_Click_GoodPop_Close();
    void On_Click_FriendPop_Close();
    void On_Click_FamilyPop_Close();
    void On_Click_RightBtn();
    void On_Click_GuidePop_Open();
    void On_Click_GoodPop();
    void On_Click_InforNote();
    void On_EventTrigger_Down();
    void On_EventTrigger_Up();
    // Fills the notice with a shortage or refusal text and shows it.
    void showNotice(const std::string& text);
    void AniStart();
    void OffTuto_4();

    // The cameras.
    void On_Click_ChangeCamera();
    void ActivePanCam();
    void On_Click_resetView(int index);
    void On_Click_home();
    void On_Click_Attention();
    void animalCam(qe::ObjRef selectobj);
    // Shows or hides a hint of the main tutorial: 1 tutorial_1, 2 tutorial_2, 3 tutorialHand.
    void ShowTutorialHint(int hint, bool on);

    static void describe(qe::TypeBuilder<MenuManager>& t);

    // ---- The plays' pop-ups and results (collection/play_results.cpp) ----
    qe::ObjRef hideSeekPop;
    qe::Ref<qe::Image> seekAnimalIcon;
    qe::Ref<qe::Label> seekAnimalNmae;
    qe::ObjRef hideSeekRemainTimePop;
    qe::Ref<qe::Label> hideSeekRemainTime;
    qe::ObjRef battlePop;
    qe::Ref<qe::Image> battleAnimalIcon_1, battleAnimalIcon_2;
    qe::Ref<qe::Label> battleAnimalName_1, battleAnimalName_2;
    qe::Ref<qe::Label> battleAnimalWin_1, battleAnimalWin_2;
    qe::Ref<qe::Label> battleAnimalFaith_1, battleAnimalFaith_2;
    qe::ObjRef WinHideObj, WinRaceObj, WinBattleObj;
    qe::ObjRef LoseHideObj, LoseRaceObj, LoseBattleObj, DrawBattleObj;
    qe::ObjRef playAnimalObj;
    qe::Ref<qe::Image> WinAnimalIcon, LoseAnimalIcon;
    qe::Ref<qe::Label> winAnimalName, loseAnimalName;
    qe::Ref<qe::Label> winFaithExpText, loseFaithExpText;
    qe::Ref<qe::Label> winCountRace, winCountBattle;
    qe::Ref<qe::Label> loseCountRace, loseCountBattle;
    qe::ObjRef RaceText, raceStartEffect;
    qe::ObjRef raceCountdown;  // the race's 3-2-1 badge
    qe::Ref<qe::Label> raceCountdownText;
    qe::ObjRef circleForSeek;
    qe::ObjRef raceTimeRecordUI;
    qe::ObjRef raceBlack, raceUI;
    qe::ObjRef raceRecordAni;
    qe::Ref<qe::Label> bestAnimalName;
    qe::Ref<qe::Image> bestAnimalIcon;
    qe::ObjRef defaultIcon;
    qe::Ref<qe::Image> currentAnimalIcon;
    qe::Ref<qe::Label> bestTime;

    void RaceRecordTimeUI();
    void RaceRecordTimeUI_Close();
    void InitBattle();
    void On_Click_BattlePop_Win_1();
    void On_Click_BattlePop_Win_2();
    void SetResultBattle(int winType);
    void On_Click_TotalRaceStart();
    void SetResultTotalRace();
    void On_Click_HideSeekPop_OK();
    qe::Routine countDown(float ftime);
    void On_Click_Result_Win_Close();
    void On_Click_Result_Lose_Close();
    void startRaceBGM();
    void OffAni();
    void initSet();
    // The field's calls into the plays' screen side.
    void answerPlayCalls();
    void raceCountdownStep();  // each frame: the countdown badge and the banner's line
    // Another pop-up is about to cover the screen: a result card still up is
    // closed as the player would close it, so its play ends.
    void endShownResult();
    static void describePlays(qe::TypeBuilder<MenuManager>& t);

  private:
    // A number the top bar shows and the text it was last written as: the bar is set every
    // frame, and the number is formatted again only when it changed.
    struct ShownNumber {
        std::uint64_t bits = 0;
        bool known = false;
        std::string text;
        template <class Format>
        const std::string& of(double value, Format format);
    };
    enum TopBarNumber {
        Acorns,
        Wood,
        Jewels,
        Farm1,
        Farm2,
        Farm3,
        Medicine,
        TapHearts,
        SecondHearts,
        TopBarNumbers
    };
    std::array<ShownNumber, TopBarNumbers> topBar_;
    static void describeBadges(qe::TypeBuilder<MenuManager>& t);
    static void describeMusicClockExit(qe::TypeBuilder<MenuManager>& t);
    static void markSoundChoices(MenuManager& m);
    // What opens an area or unlocks a play.
    static constexpr double openNeedCarrotForFarm2 = 10000;
    static constexpr int openNeedFarm1LvForFarm2 = 10;
    static constexpr double openNeedMushForFarm3 = 50000;
    static constexpr int openNeedFarm2LvForFarm3 = 20;
    static constexpr double openNeedStrawForMine = 100000;
    static constexpr int openNeedFarm3LvForMine = 30;
    static constexpr double openNeedWoodForIndian = 50000;
    static constexpr int openNeedHomeLvForIndian = 20;
    static constexpr double openRacePrice = 50000, openBattlePrice = 50000, openTotalRacePrice = 50000;
    void refreshShopMark();
    bool buildingReady() const;
    void showMark(const qe::ObjRef& mark, bool on);

    struct Pack;
    void buyPack(const Pack& pack);
    void openPackConfirm(const qe::ObjRef& confirm);
    static void describeJewelGoods(qe::TypeBuilder<MenuManager>& t);
    static void describeDraws(qe::TypeBuilder<MenuManager>& t);
    void closeCardsAndMarkers();
    void goToCave();
    int gachaIndex = 0;
    static void describeRightMenu(qe::TypeBuilder<MenuManager>& t);
    static void describeCameraViews(qe::TypeBuilder<MenuManager>& t);
    struct PanelToggle;
    void togglePanel(const PanelToggle& p);
    void closePanel(const qe::ObjRef& panel, bool markersOff);
    void markersOff();
    void clearRightColumn();
    qe::ObjRef nightButton_, giftButton_;    // found once
    std::optional<qe::Vec2> columnHome_[2];  // their places in the column
    void refreshMenuButtons();
    cameraControllerManager* orbit();
    void ActiveFocusCam();
    qe::Routine ResetViewGlide();

    static void describeTutorialHints(qe::TypeBuilder<MenuManager>& t);
    void hookTutorialHints();
    float timeFlag = 0;
    float fTime = 0;
    int raceBeat_ = 0;    // the countdown's number last shown
    int seekRound_ = 0;   // the running hide-and-seek countdown's game; a closed result ends it
    float focusFov_ = 0;  // the orbit camera's field of view, given back when the pan camera ends
};
