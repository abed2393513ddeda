// The registry of the animals on the field and the animal bar at the bottom
// of the screen: one round species icon per registered animal. The registry's
// list of animal objects is the one way to find the object of an owned animal.
//
//     for (qe::ObjRef& a : animalListManager::Instance()->fieldAnimalObj) ...
#pragma once

#include <vector>

#include "platform/core/registry.h"
#include "platform/ui/widgets.h"
#include "state/singleton_behaviour.h"
#include "state/tables.h"

class animalListUI : public qe::Component {
  public:
    qe::Ref<qe::Image> m_icon;
    qe::Ref<qe::Button> m_listButton;
    int unum = 0;
    qe::ObjRef m_Obj;

    // The icon of the animal GO (species id, serial idnum, status type); the row and isNew change nothing.
    void InitListUI(const animalData::Param& animalParam, int id, int idnum, int type, bool isNew,
                    qe::GameObject* GO);
    void OnClickComplete(int id, int idNum, int type, qe::GameObject* GO);
    static void describe(qe::TypeBuilder<animalListUI>& t);
};

class animalListManager : public SingletonBehaviour<animalListManager> {
  public:
    static constexpr int kWideFrom = 10;  // from this many icons the bar's content is widened
    static constexpr float kIconWidth = 85;

    qe::ObjRef m_template;
    qe::Ref<qe::UiRect> m_content;
    std::vector<int> activeAnimalList;
    std::vector<qe::ObjRef> activeAnimalObj;
    std::vector<qe::ObjRef> fieldAnimalObj;
    qe::Component* MC = nullptr;

    void Start() override;
    void AddAnimalID(int unum, int index, int type, bool isNew, qe::GameObject* GO);
    void InitList();
    void DeleteAnimalID(qe::GameObject* GO);
    int groupIDCount(int groupIndex) const;
    int leaderAnimal(int groupID);
    // The field object of an owned animal, or null.
    qe::GameObject* animalOf(int unum) const;

    static void describe(qe::TypeBuilder<animalListManager>& t);

  private:
    qe::ObjRef _leaderObj, _leaderObj_chicken;
};
