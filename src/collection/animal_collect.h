// The collection screen: every owned animal in three tabs (family, friends,
// visitors), counted on the tab buttons and sorted by friendship, by species
// or by order of arrival. Each listed animal is one row that follows its live
// animal every frame and carries all it can do: focus the camera, the four
// plays, details and a new name, the pen and back, a family invitation, a
// call back from the cave and manual control.
//
// animalCollectManager sits on the child "script" of the panel
// ("Canvas/new_animalCollect/script"); each row is an animalCollectUI_family
// made from the row template. collect_row.cpp builds and refreshes a row,
// collect_row_actions.cpp holds the actions of its buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

class EventScript;
class moveManager;
namespace save {
struct MyAnimal;
}

class animalCollectUI_family : public qe::Component {
  public:
    // Widgets (set in the row template).
    qe::Ref<qe::Image> m_icon;
    qe::Ref<qe::Label> m_name;
    qe::ObjRef levelText;  // with a Label
    qe::ObjRef m_newMark;
    qe::Ref<qe::Label> detail_favoritefood;
    qe::Ref<qe::Label> detail_faith;
    qe::Ref<qe::Slider> faithSlider;
    qe::Ref<qe::Label> detail_favoriteaction, detail_raceWin, detail_battleWin;
    qe::ObjRef m_detailPop;
    qe::ObjRef changeNamePop;
    qe::Ref<qe::InputField> changeNameInput;
    qe::Ref<qe::Button> m_listButton;
    qe::Ref<qe::Button> m_playButton, m_playCloseButton;
    qe::ObjRef m_selectPlayPop;
    qe::Ref<qe::Button> m_raceButton, m_totalRaceButton, m_battleButton, m_seekButton;
    qe::Ref<qe::Label> racePrice, totalRacePrice, battlePrice, seekPrice;
    qe::ObjRef m_PlayRace, m_PlayTotalRace, m_PlayBattle, m_PlayHide;
    qe::Ref<qe::Button> m_detailButton, m_closeButton;
    qe::Ref<qe::Button> m_changeNameButton, m_changeNameOKCloseButton;
    qe::Ref<qe::Button> m_deleteButton, m_infieldButton;
    qe::Ref<qe::Button> m_inviteButton;
    qe::Ref<qe::Label> inviteFamulyRemainText;
    qe::Ref<qe::Button> m_returnButton;  // its child "Text" shows the jewel price
    qe::Ref<qe::Label> respawnText;
    qe::ObjRef returnBg;
    qe::ObjRef remainObj;
    qe::Ref<qe::Label> remainText;
    qe::Ref<qe::Button> m_controlAnimalButton;

    // State.
    qe::ObjRef collectAnimal;  // the animal's object on the field; unset when it has none
    int type = 0;              // the status saved when the row was built
    int unum = 0;
    bool isActive = true;  // not in the cave

    static constexpr int kNameLimit = 16;  // UTF-16 code units
    static constexpr int kNewUpTo = 3;     // a faith this low still shows the "new" mark
    static constexpr int kReturnJewels = 1;
    static constexpr float kFocusDistance = 6, kControlDistance = 5;
    static constexpr int kSecondsPerHour = 3600;

    void Update() override;
    void InitListUI(int id, int unum);

    // The actions of the buttons (collect_row_actions.cpp).
    void OnClickComplete_select();
    void OnClickComplete_playBtn();
    void OnClickComplete_playCloseBtn();
    void OnClickComplete_detail(int unum);
    void OnClickComplete_close();
    void OnClickComplete_ChangeName();
    void OnClickComplete_ChangeNameOK();
    void OnClickComplete_race();
    void OnClickComplete_totalRace();
    void OnClickComplete_battle();
    void OnClickComplete_seek();
    void OnClickComplete_delete(int unum);
    void OnClickComplete_infield(int unum, int favorityFood, float lastTime);
    void OnClickComplete_invite(int unum);
    void OnClickComplete_return(int unum);
    void OnClickComplete_ControlAnimal();

    // "mm:ss" of the hour part of `seconds`, or empty when less than a second is left.
    static std::string countdown(float seconds);
    // The faith line and bar of a row of `status` with live faith f of maximum m.
    struct FaithLine {
        std::string text;
        float bar = 0;
    };
    static FaithLine faithLine(int status, int f, int m);

    static void describe(qe::TypeBuilder<animalCollectUI_family>& t);

  private:
    moveManager* animal() const;
    void reset();
    const save::MyAnimal* saved() const;
    void buildPlays();
    void buildVisitor(const save::MyAnimal& a);
    void buildWithoutObject();
    void wire(const qe::Ref<qe::Button>& button, const char* handler,
              void (animalCollectUI_family::*action)());
    void wireSerial(const qe::Ref<qe::Button>& button, const char* handler,
                    void (animalCollectUI_family::*action)(int));
    void refreshPrices(bool withTotalRace);
    void closePlaySelection();
    // A play button's press: taken while the animal is out of the pen and the
    // button on. Once `start` has put the animal into the play (the start the
    // animal card shares), the prices are read again, the button goes off and
    // the play selection closes.
    void startPlay(const qe::Ref<qe::Button>& button, bool withTotalRace,
                   bool (*start)(EventScript& hub, moveManager* m));
    void visitorStep(moveManager& m);
    void playStep(moveManager& m);
    // Whether a press on a play button is taken: a button switched off by the build stays off.
    bool enabled(const qe::Ref<qe::Button>& b) const;
    std::vector<qe::Button*> disabled_;
};

class animalCollectManager : public qe::Component {
  public:
    static constexpr const char* kPath = "Canvas/new_animalCollect/script";
    static constexpr float kRowStep = 160;  // a row and its gap, in canvas units

    // One entry of the sorted snapshot of the saved animals.
    struct Info {
        int id = 0;
        int unum = 0;
        int type = 0;
        int faith = 0;
    };
    // The three orders of the list: faith descending, species, order of arrival.
    struct Compare_faith {
        bool operator()(const Info& a, const Info& b) const { return a.faith > b.faith; }
    };
    struct Compare_id {
        bool operator()(const Info& a, const Info& b) const { return a.id < b.id; }
    };
    struct Compare_unum {
        bool operator()(const Info& a, const Info& b) const { return a.unum < b.unum; }
    };

    qe::ObjRef tap_family, tap_friend, tap_animals;
    qe::ObjRef list_family, list_friend, list_animals;
    qe::Ref<qe::UiRect> content_family, content_friend, content;
    qe::Ref<qe::UiRect> m_content_family, m_content_friend, m_content_all;
    qe::ObjRef animalCollect_FamilyTemplate;
    qe::Ref<qe::Label> familyCount, friendCount, animalCount;
    int count_family = 0, count_friend = 0, count_animal = 0;
    std::vector<Info> Animal_List;
    int indexTab = 2;  // 0 visitors, 1 friends, 2 family
    qe::ObjRef faithSelect, groupSelect, getOrderSelect;
    qe::ObjRef animalCollectObj;
    qe::ObjRef controlFreeSelect;
    qe::ObjRef popCheck_1, popCheck_2;

    // The collection of the live field, or null.
    static animalCollectManager* Find();

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void allAnimalListCount();
    void sortInit_faith();
    void sortInit_id();
    void sortInit_unum();
    void On_Click_TapFamily();
    void On_Click_TapFriend();
    void On_Click_TapAnimals();
    void On_Click_SortFaith();
    void On_Click_SortID();
    void On_Click_SortGetOrder();
    void displayList(int indexTab);
    void familyAnimalList();
    void friendAnimalList();
    void allAnimalList();
    void On_Click_Close();
    void On_Click_DetailPop_Close();
    void On_Click_ControlFree();
    void On_EventTrigger_Down();
    void On_EventTrigger_Up();

    static void describe(qe::TypeBuilder<animalCollectManager>& t);

  private:
    enum Tab { Animals = 0, Friends = 1, Family = 2 };
    // The rows of a tab. Only the rows in view and one on each side are
    // built; scrolling hands a row that leaves the view to an entry that comes in.
    struct TabRows {
        std::vector<Info> entries;
        qe::Ref<qe::UiRect> parent;
        std::vector<std::pair<size_t, qe::ObjRef>> shown;  // entry index and its row
        std::vector<qe::ObjRef> spare;
        long first = -1;  // the first entry in view when the rows were last placed
    };
    void showTab(int tab);
    void showSort(const qe::ObjRef& mark);
    void openFirstTab();
    void listsToTop();
    void snapshot();
    void buildTab(int tab, const qe::Ref<qe::UiRect>& parent, const qe::Ref<qe::UiRect>& scroll,
                  bool (*keep)(int type));
    void placeRows(TabRows& t, bool rebuild);
    TabRows tabs_[3];
    void answerFieldCalls();
    bool started_ = false;
};
