// The animal event feed at the top left of the screen: short rows about what
// happens to the animals. A row goes by itself after ten seconds, or, for a
// row about a running play, when the play ends; a tap on an animal's row
// turns the camera to it and opens its card.
//
//     eventPopManager::Instance()->AddAnimalID(unum, species, status, EventFeedCode::Sick, -1, animal);
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/ui/widgets.h"
#include "state/singleton_behaviour.h"

// What a row reports.
namespace EventFeedCode {
enum : int {
    NewAnimal = 0,
    Friend = 1,
    Family = 2,
    Note = 3,
    Sick = 4,
    Race = 5,
    Battle = 6,
    HideSeek = 7,
    Faith = 8,
    Cave = 9,
    Return = 10,
    NoteProduce = 11,
    LoginBonus = 12,
    Wood = 13,
    Crop = 14,
    InRace = 55,
    InBattle = 66,
    InHideSeek = 77,
    InTotalRace = 555,
    Notes = -1,
    NotesProduced = -2,
    LoginBonusGeneral = -3,
};
}

class eventPopUI : public qe::Component {
  public:
    static constexpr float kLifeSeconds = 10;

    qe::Ref<qe::Button> m_listButton;
    qe::Ref<qe::Image> animalIcon;
    qe::Ref<qe::Image> defaultIcon;
    qe::Ref<qe::Label> noticeText;
    int index = 0;
    bool islock = false;
    int unum = 0;
    float fTime = 0;
    qe::ObjRef GO;

    void Update() override;
    void InitEventListUI(int id, int idnum, int type, int eventIndex, int faith, qe::GameObject* animal);
    static std::string returnText(int index);
    void OnClickComplete(int id, int idNum, int type, qe::GameObject* animal);

    static void describe(qe::TypeBuilder<eventPopUI>& t);
};

class eventPopManager : public SingletonBehaviour<eventPopManager> {
  public:
    static constexpr float kRowHeight = 80;
    // Rows shown at once: a new one beyond them pushes out the oldest that is not a play's.
    static constexpr size_t kMaxRows = 6;

    qe::ObjRef m_template;
    qe::Ref<qe::UiRect> m_content;
    std::vector<int> eventAnimalList;
    std::vector<qe::ObjRef> eventAnimalObj;

    void AddAnimalID(int unum, int index, int type, int eventIndex, int faith, qe::GameObject* animal);
    void On_EventTrigger_Down();
    void On_EventTrigger_Up();
    // Takes a row out of the lists and destroys it.
    void RemoveRow(qe::GameObject* row);

    static void describe(qe::TypeBuilder<eventPopManager>& t);

  private:
    void fitContent();
};
