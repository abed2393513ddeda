// The field controller on "mainManager": the start of the field (a white
// fade, the chosen tap sound and music, the load of the saved game, the
// tutorial pop-ups, the heart income) and, with the animals, their placing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/services/clock.h"
#include "platform/ui/widgets.h"

class mainC : public qe::Component {
  public:
    std::vector<qe::ObjRef> animalObj;         // animal templates by species
    std::vector<qe::ObjRef> animalPreviewObj;  // previews for the acorn tap challenge
    qe::ObjRef initPos_1;
    qe::ObjRef burnningPos_1, burnningDir;
    qe::ObjRef parentObj;
    qe::ObjRef startGO;
    qe::ObjRef noticeButton;
    int amountofInFiled = 0;
    int myLevel = 0;
    qe::ObjRef tutorialPop, simpleTutorial;
    qe::Ref<qe::Image> fadeImage;
    bool bLogin = false;

    static constexpr int maxFieldAmount = 100;

    void Start() override;
    qe::Routine startG();
    qe::Routine FadeImage(bool fadeAway);
    void LoginGPGS();
    void LoginCallbackGPGS(bool result);
    void InitGPGS() { bLogin = false; }

    // Placing animals (place_animals.cpp).
    // Respawns the saved animal `unum` of species `index` with status `statusType`.
    void SetAnimalPosition(int unum, int index, int statusType);
    // Creates and saves a new animal by acquisition range (-1 the tutorial's
    // first animal, 1 to 3 the draws, 4 the family-quest cow, else the last species).
    void NewSetAnimalPosition(int range);
    // Rewrites the saved record of `unum`: its status, a fresh stay and the last spawn position.
    void SetAnimalPosition_Return(int unum, int index, int statusType);

    // Buying animals (buy_animals.cpp).
    // Starts the adoption show at the cave for species `id`; the animal comes, and is paid, at its end.
    void On_Click_NormalBuy(int id);
    // The adoption show's arrival: places species `id` and takes the price when the notes cover it.
    void OnBuyAnimal(int id);
    // Adopts species `index` at once, when the notes cover the price.
    void On_Click_BuyAnimal(int index);
    // Places species `index` at once when the jewels reach the price; takes nothing.
    void On_Click_BuyAnimal_juwel(int index);

    // The species a range picks from the draw `r` (0..99, used by range 3 only) and
    // `pick`, a uniform draw over [0, 1) that chooses among several species.
    static int speciesForRange(int range, int lastSpecies, bool mineOpen, bool villageOpen, int r,
                               float pick);
    // The herd a newly made animal joins, or -1 to keep the template's.
    static int herdOf(int species);
    // The species' name in the player's language.
    static std::string shownName(int species);
    // The smaller actions (field_actions.cpp).
    // Fills the meadow with `amount` copies of one species for the acorn tap challenge.
    void On_Click_BurnningTime(int amount);
    // Takes the challenge's remaining copies away.
    void On_Click_DeleteAnimal();
    void On_Click_SkipSimpleTutorial();
    void On_Notice_Click();
    // The island's news: once a run, a little after the field is free of tutorials,
    // the notice button comes up with one of the island's tips (one a day).
    qe::Routine islandNews();
    static const char* newsKey(qe::WallTime day);
    // An intro camera routine: the start spot, then the farm from afar.
    qe::Routine ActionCam();

    int lastSpecies() const { return index; }
    static void describe(qe::TypeBuilder<mainC>& t);

    // A copy of the species' template at `at` under `parentObj`, active and not yet started.
    qe::GameObject* makeAnimal(int species, qe::Vec3 at);

  private:
    void raiseMaxIndex(int species);
    void focusTutorial(qe::GameObject* animal);
    void hookNewAnimals();
    // A bought animal of species `id` at the entry, saved; the copy, or null without a template.
    qe::GameObject* placeBought(int id, bool anySpeciesRaisesTop);
    void payPrice();

    qe::Vec3 animal_pos{0};
    std::string nameofAnimal;
    int index = 0;
    int indexA = 0;
};
