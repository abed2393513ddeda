// The options panel: music and effect sounds on and off, the reversed camera
// swipes, the selected-animal card on and off, the cloud copy of the save, and
// the links to the game's store page and social page. The sound and camera
// choices are kept in the preference store; the card choice lasts the run.
//
// It is also where the cloud store is opened, when the panel first starts.
// Its switches say "ON" and "OFF"; a switch's pill is green while it says "ON".
#pragma once

#include <string>

#include "platform/core/registry.h"
#include "platform/ui/widgets.h"

class optionManager : public qe::Component {
  public:
    qe::Ref<qe::Label> BGMText;  // "ON" while music plays
    qe::Ref<qe::Label> SEText;
    bool isBGM = false;                  // music muted
    bool isSE = false;                   // effect sounds muted
    qe::Ref<qe::Label> CameraRevText_X;  // "ON" while the left-right swipe is reversed
    qe::Ref<qe::Label> CameraRevText_Y;
    qe::Ref<qe::Label> setSelectPopText;  // "ON" while a tap on an animal opens its card
    bool bLogin = false;
    // Hidden while the setting of their link is empty.
    qe::ObjRef updateButton, faceBookButton;
    // One line on the state of the cloud copy.
    qe::Ref<qe::Label> cloudStateText;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetMuteBGM();
    void SetMuteSE();
    void On_Click_CameraReverse_X();
    void On_Click_CameraReverse_Y();
    void On_Click_SelectPop();
    void On_Click_CloudSave();
    void On_Click_CloudLoad();
    void On_Click_Update();
    void On_Click_FaceBook();
    void OnKeyValueStoreDidInitialised(bool success);
    void ShowAlertDialogWithMultipleButtons_Connect();
    void MultipleButtonsAlertClosed_connect(const std::string& caption);

    static void describe(qe::TypeBuilder<optionManager>& t);

  private:
    // The words of the cloud line for the store's and the save keeper's state now.
    std::string cloudLine() const;
    int initialisedHandler_ = 0;
};
