// The timer on each weather-skill button (rain, sakura, note): counts the
// skill's active time down, saves what is left every frame so that a running
// skill outlives the end of a run, switches the skill off when it runs out,
// and then rests the button through a cool-down. Both phases show as a
// filling ring and a clock. The note skill's timer also taps notes by itself
// while the skill runs.
#pragma once

#include <string>

#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

// Which skill a timer serves (the scene's `type`).
namespace SkillType {
inline constexpr int Rain = 1;
inline constexpr int Sakura = 2;
inline constexpr int Note = 3;
}  // namespace SkillType

class coolTimeManager : public qe::Component {
  public:
    static constexpr float kNoteCoolTime = 180;
    static constexpr float kSoundSeconds = 30;      // the rain and sakura sounds come back this often
    static constexpr float kNoteTapSeconds = 0.3f;  // the note skill's own tap
    static constexpr float kEmptyTotalSeconds = 2;

    int type = SkillType::Rain;
    bool isCanUse = true;
    float leftTime = 0, cooltime = 0;
    float leftTime_2 = 0, cooltime_2 = 60;
    float soundeff_flag = 0;

    qe::Ref<qe::Button> btn;
    qe::Ref<qe::Image> img, img_2;
    qe::Ref<qe::Label> remainTimeText, remainTimeText_2;
    qe::ObjRef activeRain, activeSakura, activeNote;
    qe::ObjRef rainWait, sakuraWait, indianWait;
    qe::ObjRef rainbuff, sakurabuff, notebuff;
    qe::ObjRef rainEffectObj, farmEffect_1, farmEffect_2, farmEffect_3;
    qe::ObjRef sakuraEffectObj, woodEffectFarm;

    void Start() override;
    void Update() override;
    void ResetCooltime(float remainCooltime);
    void ActiveNoteEff();

    // A time span as "hh:mm:ss", with ".fffffff" when it has a fraction of a second.
    static std::string timeSpan(float seconds);

    static void describe(qe::TypeBuilder<coolTimeManager>& t);

  private:
    void activeStep(float dt);
    void endOrIdleStep();
    void coolDownStep(float dt);
    float coolDownLength() const;
    int level() const;
    qe::Routine noteTaps();
};
