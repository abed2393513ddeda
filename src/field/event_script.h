// The field's input hub on "event_main". Each frame it turns a new first
// finger into the tap income, the tap sound and effects and the tap counters
// of a running play or challenge, casts the touch into the field and acts on
// what it hit (an animal, a building, a challenge acorn); once a second it
// pays the passive heart income. It also glides the camera's pivot between
// places and keeps the selection marker on the chosen animal.
//
// Split by concern: event_script.cpp (the frame, taps and dispatch),
// camera_glides.cpp (glides and the building list).
//
//     EventScript* hub = EventScript::Find();
//     hub->ESCameraMove(world.find("cave"));  // the camera glides there and follows it
#pragma once

#include <array>
#include <string>

#include "platform/animation/animator_component.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

class cameraControllerManager;
class DestroyObject;
class moveManager;

class EventScript : public qe::Component {
  public:
    static constexpr const char* kObjectName = "event_main";
    static constexpr int kMelody1Length = 42;
    static constexpr int kMelody2Length = 57;
    static constexpr int kTurboTaps = 8;  // taps toward one chance of a race turbo
    static constexpr float kTurboBoost = 0.2f;
    static constexpr int kDailyTapLimit = 1000;       // taps counted per day
    static constexpr float kDailyPlaySeconds = 1800;  // play seconds counted per day
    static constexpr float kGlideSpeed = 80.25f;      // world units per second
    static constexpr float kGlideWait = 0.01f;
    static constexpr float kArrivedSquared = 1e-10f;

    // The hub of the live field, or null.
    static EventScript* Find();

    std::array<int, kMelody1Length> musicSE_1{};
    std::array<int, kMelody2Length> musicSE_2{};
    int currentMusicClickIndex = 0;
    int clickSoundIndex = 0;
    int bonusSpeedCount = 0;
    float fTime = 0;
    qe::Ref<qe::Label> SecondHeart;
    qe::Ref<qe::Animator> burnningTextAni;
    qe::ObjRef buildInforPop;
    qe::ObjRef selectAnimalCard;
    qe::ObjRef inforCard;
    qe::Ref<qe::Button> playOpenBtn;
    // The selected-animal card's contents and its play menu.
    qe::Ref<qe::Image> selectAnimalCard_image;
    qe::Ref<qe::Label> selectAnimalCard_name, selectAnimalCard_favoriteFood, selectAnimalCard_faith;
    qe::Ref<qe::Slider> selectAnimalCard_Slider;
    qe::ObjRef selectAnimalCardfriendMark, selectAnimalCardfamilyMark;
    qe::ObjRef playBtnObj;
    qe::Ref<qe::Button> raceBtn, totalRaceBtn, battleBtn, hideBtn;
    qe::ObjRef raceLock, totalRaceLock, battleLock;
    qe::Ref<qe::Label> racePrice, totalRacePrice, battlePrice, seekPrice;
    qe::ObjRef animalInforPop;
    qe::ObjRef selectObj;
    qe::ObjRef old_selectObj;
    bool isSelectAnimal = false;
    bool isPower = false;
    qe::ObjRef powerUP;
    qe::Component* MM = nullptr;  // the screen controller on "Canvas/script"
    cameraControllerManager* CCM = nullptr;
    qe::Component* MC = nullptr;  // the field controller on "mainManager"

    // Glides.
    qe::ObjRef CameraViewObj;
    float speed = 0;
    bool flag = false;
    qe::ObjRef animalDetailPop, buildDetailPop;

    EventScript();
    void Start() override;
    void Update() override;

    void On_Click_ClickSound();

    // Glides the pivot to newPos; the camera follows the pivot, then newPos.
    void ESCameraMove(qe::GameObject* newPos);
    qe::Routine MoveCamera(qe::ObjRef oldpos, qe::ObjRef newPos, unsigned glide);
    void On_Click_buildInfor(int index);
    void On_Click_AnimalDetail_pop();
    void On_Click_AnimalDetail_pop_close();
    void On_Click_buildInfor_close();

    // The selected-animal card (select_card.cpp): the animal's picture, name,
    // favourite fruit, relation and friendship, and the play menu whose buttons
    // pay a play's price and put the animal into it.
    void SelectAnimalCardInfo();
    void On_Click_inforCard_camera();
    void On_Click_SelectAnimalCard_Close();
    void On_Click_PlayPopOpen();
    void On_Click_RaceBtn();
    void On_Click_TotalRaceStartFromCard();
    void On_Click_BattleBtn();
    void On_Click_HideSeekBtn();
    // The play starts the card and the collection's rows share. Each pays the
    // play's price and puts the animal into it; false where it does not start
    // (a balance too small shows the shortage notice). Where the two screens
    // differ (which panels close, what the camera turns to, where the feed row
    // points), `from` says which one pressed.
    enum class PlayFrom { Card, CollectionRow };
    bool StartRace(moveManager* m, PlayFrom from);
    bool StartTotalRace(moveManager* m, PlayFrom from);
    // Sets the animal and a friend or family rival out of the pen into the
    // ring; nothing changes where either is missing.
    bool StartBattle(moveManager* m);
    bool StartHideSeek(moveManager* m, PlayFrom from);
    // Close the screen's panels as a play starts; the collection's rows use them too.
    void ClosePop();
    void HideClosePop();
    void TotalRaceClosePop();
    void On_Click_totalAnimalInfoPop();
    void On_Click_totalAnimalInfoPop_close();
    void On_Click_SelectBuildCard_Close();
    void On_Click_inforCard_Close();
    void allAnimalListCountFromES();

    DestroyObject* currentMarker() const;
    static void describe(qe::TypeBuilder<EventScript>& t);

  private:
    void tapSteps(qe::Vec2 point);
    // False when the dispatch ends the frame's step.
    bool castTap(qe::Vec2 point);
    bool animalHit(qe::GameObject* hit);
    bool buildingHit(qe::GameObject* hit, const std::string& tag);
    void acornHit(qe::GameObject* hit, qe::Vec2 point);
    void oneSecondStep();
    void markerSteps();
    void openBuildCard(qe::GameObject* building, int kind);
    void hideSelectCard();
    void cardSteps();  // the card's friendship line, each frame while it shows
    void setPlayCaption(const char* key);
    static void describeCard(qe::TypeBuilder<EventScript>& t);
    void playNote(int note);
    void storeDaily();
    void placeOnInterface(qe::GameObject& effect, qe::Vec2 point);

    qe::ObjRef marker_;
    unsigned glide_ = 0;  // the running glide; an older one stops when it sees a newer
};
