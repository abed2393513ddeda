/*
 * Moves one skill button through three states: running, ready and resting. ResetCooltime loads the
 * active time, and Update then calls activeStep until it is used up, endOrIdleStep to switch the
 * skill off and load the rest time, and coolDownStep until the button is free again. `isCanUse`
 * and `leftTime` select the state. The two clock labels also serve as state, since text left in
 * them marks a phase that has been counting and must still be closed. The skill flags live in
 * globalData, where other components such as the wood site read them.
 */
#include "buildings/skill_timers.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/ui/label_text.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/effects.h"
#include "state/global_data.h"
#include "state/pools.h"

namespace {

using qe::show;

using qe::setText;
// A missing label counts as empty, so the steps that close a phase are not taken without one.
bool holdsText(const qe::Ref<qe::Label>& label) {
    const qe::Label* l = label.get();
    return l && !l->text.empty();
}
void setFill(const qe::Ref<qe::Image>& image, float fill) {
    if (qe::Image* i = image.get()) i->fillAmount = fill;
}
// Also false while there is no data manager.
bool villageOpen() {
    const DataManager* data = DataManager::Instance();
    return data && data->user.openIndian != 0;
}

}  // namespace

std::string coolTimeManager::timeSpan(float seconds) {
    long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    if (ms < 0) ms = 0;
    long long whole = ms / 1000, fraction = ms % 1000;
    std::string s = fmt::format("{:02}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
    if (fraction) s += fmt::format(".{:07}", fraction * 10000);
    return s;
}

// Leaves `leftTime` alone, so an active time handed over before Start still runs.
void coolTimeManager::Start() {
    isCanUse = true;
    cooltime_2 = 60;
}

// Any type other than rain or sakura is treated as the note skill, here and in the other switches.
int coolTimeManager::level() const {
    const globalData& g = globalData::Instance();
    switch (type) {
        case SkillType::Rain:
            return g.rainLv;
        case SkillType::Sakura:
            return g.sakuraLv;
        default:
            return g.noteLv;
    }
}

// Rain and sakura take their rest time from globalData, so it is read anew each frame of the
// cool-down; the note skill's is fixed.
float coolTimeManager::coolDownLength() const {
    const globalData& g = globalData::Instance();
    switch (type) {
        case SkillType::Rain:
            return g.RainRemainTime_Cooltime;
        case SkillType::Sakura:
            return g.SakuraRemainTime_Cooltime;
        default:
            return kNoteCoolTime;
    }
}

// Does not touch `isCanUse`, so time loaded during a cool-down starts to run once the rest is
// over.
void coolTimeManager::ResetCooltime(float remainCooltime) {
    leftTime = cooltime = remainCooltime;
    qe::log::error("left time :{}", remainCooltime);
}

void coolTimeManager::ActiveNoteEff() {
    if (!villageOpen()) return;
    // The flag must be up before the routine starts, as noteTaps loops on it. `leftTime` has to be
    // loaded through ResetCooltime as well, because a timer without active time clears the flag in
    // its next Update.
    globalData::Instance().isIndianNote = true;
    startRoutine(noteTaps());
}

void coolTimeManager::Update() {
    if (!globalData::Instance().isCompletedData) return;
    if (type == SkillType::Note && !villageOpen()) {
        setText(remainTimeText, "");
        return;
    }
    float dt = world().time().deltaTime;
    // Ready with time left means running; ready without time means just ended or idle; not ready
    // means resting.
    if (isCanUse && leftTime > 0)
        activeStep(dt);
    else if (isCanUse)
        endOrIdleStep();
    else
        coolDownStep(dt);
}

void coolTimeManager::activeStep(float dt) {
    globalData& g = globalData::Instance();
    switch (type) {
        case SkillType::Rain:
            show(activeRain, false);
            show(rainbuff, true);
            break;
        case SkillType::Sakura:
            show(activeSakura, false);
            show(sakurabuff, true);
            break;
        default:
            show(activeNote, false);
            show(notebuff, true);
    }
    setText(remainTimeText, timeSpan(leftTime));
    // Counts active time alone, so the skill's sound returns after each 30 seconds of running and
    // not while the button rests.
    soundeff_flag += dt;
    if (soundeff_flag > kSoundSeconds) {
        if (AudioPooling* audio = AudioPooling::Instance()) {
            if (type == SkillType::Rain && g.isRainSkill) audio->PlaySE(Sfx::RainSkill);
            if (type == SkillType::Sakura && g.isSakuraSkill) audio->PlaySE(Sfx::SakuraSkill);
        }
        soundeff_flag = 0;
    }
    leftTime -= dt;
    if (DataManager* data = DataManager::Instance()) {
        switch (type) {
            case SkillType::Rain:
                data->user.rainRemainTime = leftTime;
                break;
            case SkillType::Sakura:
                data->user.sakuraRemainTime = leftTime;
                break;
            default:
                data->user.indianRemainTime = leftTime;
        }
        data->Save();
    }
    // A skill lasts as many minutes as its level. At level 3 the length is 180 seconds, so with 45
    // left the ring stands at 0.75.
    cooltime = static_cast<float>(level()) * 60.0f;
    if (leftTime < 0) leftTime = 0;
    // A level of zero would divide by zero; the ring is shown full instead.
    setFill(img, cooltime > 0 ? 1 - leftTime / cooltime : 1);
}

// Runs on each idle frame as well as at the end of a run, so the lines up to the label test must
// bear repeating. Reloading `leftTime_2` each time means that a rest starts at its full length.
void coolTimeManager::endOrIdleStep() {
    globalData& g = globalData::Instance();
    switch (type) {
        case SkillType::Rain:
            g.isRainSkill = false;
            show(farmEffect_1, false);
            show(farmEffect_2, false);
            show(farmEffect_3, false);
            show(rainEffectObj, false);
            leftTime_2 = g.RainRemainTime_Cooltime;
            show(rainbuff, false);
            break;
        case SkillType::Sakura:
            g.isSakuraSkill = false;
            show(woodEffectFarm, false);
            show(sakuraEffectObj, false);
            leftTime_2 = g.SakuraRemainTime_Cooltime;
            show(sakurabuff, false);
            break;
        default:
            g.isIndianNote = false;
            leftTime_2 = kNoteCoolTime;
            show(notebuff, false);
    }
    // activeStep writes this label on every running frame, so text here means that a run has just
    // ended. Clearing it below lets the change to resting happen once per run.
    if (!holdsText(remainTimeText)) return;  // idle: stays ready
    setText(remainTimeText, "");
    isCanUse = false;
    if (qe::Button* b = btn.get()) b->interactable = false;
}

void coolTimeManager::coolDownStep(float dt) {
    // Needed for the ring alone; the countdown itself runs on `leftTime_2`, loaded when the skill
    // ended.
    cooltime_2 = coolDownLength();
    const qe::ObjRef& wait = type == SkillType::Rain     ? rainWait
                             : type == SkillType::Sakura ? sakuraWait
                                                         : indianWait;
    const qe::ObjRef& ready = type == SkillType::Rain     ? activeRain
                              : type == SkillType::Sakura ? activeSakura
                                                          : activeNote;
    if (leftTime_2 > 0) {
        setText(remainTimeText_2, timeSpan(leftTime_2));
        leftTime_2 -= dt;
        show(wait, true);
        if (leftTime_2 < 0) leftTime_2 = 0;
        setFill(img_2, cooltime_2 > 0 ? 1 - leftTime_2 / cooltime_2 : 1);
    }
    // A separate test and not an else, so the button is freed in the same frame in which the time
    // reaches zero. The text shows that a countdown took place, and clearing it ends the phase.
    if (leftTime_2 <= 0 && holdsText(remainTimeText_2)) {
        setText(remainTimeText_2, "");
        isCanUse = true;
        if (qe::Button* b = btn.get()) b->interactable = true;
        show(wait, false);
        show(ready, true);
    }
}

// Pays one tap at once and then one every 0.3 seconds, about 200 a minute. It ends by itself when
// endOrIdleStep clears the flag, which it notices on its next waking.
qe::Routine coolTimeManager::noteTaps() {
    globalData& g = globalData::Instance();
    while (g.isIndianNote) {
        if (ObjectPoolManager* pools = ObjectPoolManager::GetInstance()) {
            if (auto* score = dynamic_cast<heartScoreManager*>(pools->heartScorePool.PopObject())) {
                // Pooled objects are used again, so a scale left from an earlier use is undone.
                score->gameObject().setLocalScale({1, 1, 1});
                if (DataManager* data = DataManager::Instance())
                    score->scroeABC = data->ReturnNumber2Char(g.heartUnitCount_Click);
                score->init();
            }
        }
        // A tap worth nothing still shows its score but skips the balance and the save.
        if (g.heartUnitCount_Click > 0) {
            // The same amount goes to the hearts, which can be spent, and to the running total
            // that is saved as experience.
            g.heartCount += g.heartUnitCount_Click;
            g.userLv_TotalExp += g.heartUnitCount_Click;
            if (DataManager* data = DataManager::Instance()) {
                data->user.myLevel_exp = g.userLv_TotalExp;
                data->Save();
                // From the double: in single precision the balance turns infinite past 3.4e38.
                g.heartUnitStr = data->ReturnNumber2Char(g.userLv_TotalExp);
            }
        }
        co_await qe::seconds(kNoteTapSeconds);
    }
}

// ResetCooltime and ActiveNoteEff are registered so that they can be called by name; their strings
// must stay as they are.
void coolTimeManager::describe(qe::TypeBuilder<coolTimeManager>& t) {
    t.field("type", &coolTimeManager::type)
        .field("isCanUse", &coolTimeManager::isCanUse)
        .field("leftTime", &coolTimeManager::leftTime)
        .field("cooltime", &coolTimeManager::cooltime)
        .field("leftTime_2", &coolTimeManager::leftTime_2)
        .field("cooltime_2", &coolTimeManager::cooltime_2)
        .field("soundeff_flag", &coolTimeManager::soundeff_flag)
        .field("btn", &coolTimeManager::btn)
        .field("img", &coolTimeManager::img)
        .field("img_2", &coolTimeManager::img_2)
        .field("remainTimeText", &coolTimeManager::remainTimeText)
        .field("remainTimeText_2", &coolTimeManager::remainTimeText_2)
        .field("activeRain", &coolTimeManager::activeRain)
        .field("activeSakura", &coolTimeManager::activeSakura)
        .field("activeNote", &coolTimeManager::activeNote)
        .field("rainWait", &coolTimeManager::rainWait)
        .field("sakuraWait", &coolTimeManager::sakuraWait)
        .field("indianWait", &coolTimeManager::indianWait)
        .field("rainbuff", &coolTimeManager::rainbuff)
        .field("sakurabuff", &coolTimeManager::sakurabuff)
        .field("notebuff", &coolTimeManager::notebuff)
        .field("rainEffectObj", &coolTimeManager::rainEffectObj)
        .field("farmEffect_1", &coolTimeManager::farmEffect_1)
        .field("farmEffect_2", &coolTimeManager::farmEffect_2)
        .field("farmEffect_3", &coolTimeManager::farmEffect_3)
        .field("sakuraEffectObj", &coolTimeManager::sakuraEffectObj)
        .field("woodEffectFarm", &coolTimeManager::woodEffectFarm)
        .handler("ResetCooltime", &coolTimeManager::ResetCooltime)
        .handler("ActiveNoteEff", &coolTimeManager::ActiveNoteEff);
}
QE_COMPONENT(coolTimeManager);
