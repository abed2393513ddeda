// The title scene: hands the stored mute flags to the sound player, then
// loads the field and the screen on top of it behind a progress bar and
// unloads itself.
#pragma once

#include <string>

#include "platform/core/world.h"
#include "platform/ui/widgets.h"

class titleScript : public qe::Component {
  public:
    qe::Ref<qe::Image> image;
    qe::Ref<qe::CanvasGroup> canvas;
    qe::ObjRef loadObj;
    qe::Ref<qe::Slider> progressSlider;
    qe::Ref<qe::Label> prgressText;
    qe::ObjRef blackScreen;
    qe::ObjRef versionButton;  // shown only when there is a store page to go to

    static constexpr const char* kFieldScene = "animal_main_day_new";
    static constexpr const char* kScreenScene = "animal_main_ui";
    static constexpr const char* kTitleScene = "title";

    void Start() override;
    void On_Click_Start();
    void On_Click_VersionCheck();
    qe::Routine FadeInCorutine(float duration);
    qe::Routine PingPong();
    // The bar's text for a load progress: "50 %" at 0.45.
    static std::string progressText(float progress);
    static float barValue(float progress);
    static void describe(qe::TypeBuilder<titleScript>& t);

  private:
    qe::Routine titleStart();
    qe::Routine loadScenes();
    void showProgress(float progress);
};

// Runs once when the application loads, before the first scene.
class AutoLoadTitleScene {
  public:
    static constexpr const char* managerSceneName = "title";
    static void AutoLoad();
};

// A small component with nothing to keep: it waits one frame when it starts.
class loadData : public qe::Component {
  public:
    void Start() override;
    static void describe(qe::TypeBuilder<loadData>&) {}

  private:
    qe::Routine waitOneFrame();
};
