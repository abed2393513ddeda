// The field controller on "mainManager": the start of the field (a white
// fade, the chosen tap sound and music, the load of the saved game, the
// tutorial pop-ups, the heart income) and, with the animals, their placing.
#pragma once

#include <vector>

#include "platform/core/routine.h"
#include "platform/core/world.h"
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
    static void describe(qe::TypeBuilder<mainC>& t);

  private:
    int index = 0;
    int indexA = 0;
};
