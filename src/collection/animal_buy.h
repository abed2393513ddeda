// The animal shop: the pop-up in which the player adopts new animals for notes.
// Tab 1 lists the normal species, each opened by a farm or home level and by
// two animals of the species before it; tab 2 the wild species, opened by a
// level and by a family member of every species 0 to 20. A tab 1 adoption
// plays the show at the cave; a tab 2 adoption places the animal at once.
//
// animalBuyManager sits on the child "script" of the shop panel ("animalBuy");
// each row is an animalCollectUI_Buy made from the row template.
#pragma once

#include <string>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

class mainC;
class animalBuyManager;

class animalCollectUI_Buy : public qe::Component {
  public:
    qe::Ref<qe::Image> m_icon;
    qe::Ref<qe::Image> m_lock;
    qe::Ref<qe::Label> m_name;
    qe::Ref<qe::Label> m_price;
    qe::Ref<qe::Button> m_buyButton;  // with the children "title", "price" and "lock"
    qe::ObjRef m_heart;
    qe::ObjRef m_juwel;
    qe::Ref<qe::Label> condition_1, condition_2;
    qe::ObjRef condition_OK_1, condition_NO_1;
    qe::ObjRef condition_OK_2, condition_NO_2;
    bool isShow = false;
    mainC* MC = nullptr;
    animalBuyManager* ABM = nullptr;
    bool isConditionFarmLv = false;
    bool isAnimalCount = false;
    qe::Ref<qe::Label> animalCountText;
    int animalCount = 0;
    qe::ObjRef buyButtonClickEffect;

    void Start() override;
    // Fill a fresh row of tab 1 or tab 2 for species `id`.
    void InitListUI_all(int id);
    void InitListUI_all_2(int id);
    // The adoptions of the two tabs, run by the row's buy button.
    void OnClickComplete_all(int id);
    void OnClickComplete_all_2(int id);

    static void describe(qe::TypeBuilder<animalCollectUI_Buy>& t);

  private:
    void showLevelCondition(int id, bool wildTab);
    void showBuy(int id, bool wildTab);
    void setMarks(const qe::ObjRef& ok, const qe::ObjRef& no, bool met);
};

class animalBuyManager : public qe::Component {
  public:
    static constexpr int kLastNormal = 21;     // the last species of tab 1
    static constexpr int kFamilySpecies = 21;  // species 0 to 20 count toward tab 2
    static constexpr const char* kPath = "animalBuy/script";

    qe::ObjRef tap_animal_1, tap_animal_2;  // the tab buttons in their selected look
    qe::ObjRef list_animals, list_animals_2;
    qe::ObjRef animalCollectObj;       // the pop-up that Close hides
    qe::ObjRef animalCollectTemplate;  // the row template
    qe::Ref<qe::UiRect> content, content_2;
    mainC* MC = nullptr;

    void Start() override;
    void OnEnable() override;

    void allAnimalList();
    void allAnimalList_2();
    void On_Click_TapAnimals();
    void On_Click_TapAnimals_2();
    void On_Click_Close();
    void On_EventTrigger_Down();
    void On_EventTrigger_Up();

    // The field controller, looked up when first needed (rows may be built before the shop starts).
    mainC* fieldController();
    static void describe(qe::TypeBuilder<animalBuyManager>& t);

  private:
    void showTab(bool first);
    animalCollectUI_Buy* makeRow(const qe::Ref<qe::UiRect>& under);
    void clearRows(const qe::Ref<qe::UiRect>& under);
    bool started_ = false;
};
