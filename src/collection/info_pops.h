// The animal information pop-ups the input hub shows and hides: the detail of
// the selected animal (opened from its card), the small card of the animal the
// camera follows (with its follow and close buttons) and the count of every
// owned animal (opened from the collection). Each fills itself from the live
// animal and the save while it is shown; opening and closing stay with the hub.
#pragma once

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

class moveManager;

// The selected animal's details: species, relation, favourite fruit,
// friendship, the heart bonus of a friend or family member and its wins.
class animalDetailView : public qe::Component {
  public:
    qe::Ref<qe::Image> picture;
    qe::Ref<qe::Label> friendName, species, fruit, faith, bonus, raceWins, battleWins;
    qe::Ref<qe::Slider> faithBar;
    qe::ObjRef friendMark, familyMark, visitorMark, bonusRow;

    void OnEnable() override;
    void Update() override;
    static void describe(qe::TypeBuilder<animalDetailView>& t);

  private:
    void fill(const moveManager& m);
    int shownSpecies_ = -1;
};

// The small card of the selected animal: picture, name and friendship.
class animalInfoCardView : public qe::Component {
  public:
    qe::Ref<qe::Image> picture;
    qe::Ref<qe::Label> friendName, faith;

    // Shows the card when an animal is selected.
    void On_Click_Open();
    void OnEnable() override;
    void Update() override;
    static void describe(qe::TypeBuilder<animalInfoCardView>& t);

  private:
    std::string shownPicture_;
};

// Every owned animal counted from the save: by relation, on the field and in
// the pen, the species met and the wins of all of them together.
class totalAnimalInfoView : public qe::Component {
  public:
    qe::Ref<qe::Label> family, friends, visitors, total, onField, inPen, species, raceWins, battleWins;

    void OnEnable() override;
    void Update() override;
    static void describe(qe::TypeBuilder<totalAnimalInfoView>& t);
};
