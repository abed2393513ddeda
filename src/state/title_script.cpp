/*
 * Runs the title scene from stored settings to the loaded game. Start launches a routine that
 * applies the mute flags and then calls the start handler itself, so loading begins without a
 * press. That handler shows the loading object and starts a second routine, which loads two scenes
 * in turn, feeds their progress to the bar and its text, and unloads the title last. The fade and
 * the pulsing image are separate routines that touch nothing but their own widgets.
 */
#include "state/title_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/services/application.h"
#include "state/audio_pooling.h"
#include "state/global_data.h"
#include "state/prefs.h"
#include "state/settings.h"

namespace {
constexpr float kLoadDone = 0.9f;  // a scene load reports 0.9 once it only waits to be activated
}

// Stretches the range up to 0.9 over the whole bar: 0.45 gives 0.5, and anything from 0.9 up is
// held at 1.
float titleScript::barValue(float progress) {
    return std::clamp(progress / kLoadDone, 0.0f, 1.0f);
}

std::string titleScript::progressText(float progress) {
    // A single-precision number written plainly: at most seven significant digits.
    float percent = barValue(progress) * 100.0f;
    std::string s = fmt::format("{:.7g}", percent);
    return s + " %";
}

void titleScript::Start() {
    if (qe::GameObject* b = versionButton.get()) b->setActive(!settings().storePage.empty());
    startRoutine(titleStart());
}

qe::Routine titleScript::titleStart() {
    globalData& g = globalData::Instance();
    // A flag that was never stored reads as 0, which leaves the sound on. The values go into the
    // global data first, so they are kept even when there is no audio player.
    g.VolumeBGMMute = prefInt(prefKey::kMuteBgm, 0);
    g.VolumeSEMute = prefInt(prefKey::kMuteSe, 0);
    if (AudioPooling* audio = AudioPooling::Instance()) {
        audio->SetMuteBGM(g.VolumeBGMMute != 0);
        audio->SetMuteSE(g.VolumeSEMute != 0);
    }
    co_await qe::seconds(0);
    On_Click_Start();
}

void titleScript::On_Click_Start() {
    if (qe::GameObject* o = loadObj.get()) o->setActive(true);
    startRoutine(loadScenes());
}

void titleScript::showProgress(float progress) {
    if (qe::Slider* s = progressSlider.get()) s->value = barValue(progress);
    if (qe::Label* l = prgressText.get()) l->text = progressText(progress);
}

// The loads run one after the other, so the bar fills for the field and then starts over for the
// screen. The black screen goes up between them, and the title is unloaded last because its
// widgets show the progress until then.
qe::Routine titleScript::loadScenes() {
    auto field = world().loadSceneAsync(kFieldScene);
    while (!field->isDone()) {
        showProgress(field->progress);
        co_await qe::nextFrame();
    }
    if (qe::GameObject* b = blackScreen.get()) b->setActive(true);
    auto screen = world().loadSceneAsync(kScreenScene);
    while (!screen->isDone()) {
        showProgress(screen->progress);
        co_await qe::nextFrame();
    }
    world().unloadSceneAsync(kTitleScene);
}

void titleScript::On_Click_VersionCheck() {
    // The store page is a format pattern that takes the app id. It is known only at run time,
    // hence fmt::runtime, and a malformed pattern throws here.
    qe::openUrl(fmt::format(fmt::runtime(settings().storePage), settings().appId));
}

// Lowers alpha from 1 to 0 in about duration seconds: with duration 2, a frame of 0.5 s takes off
// 0.25, so four frames finish it.
qe::Routine titleScript::FadeInCorutine(float duration) {
    qe::CanvasGroup* c = canvas.get();
    if (!c) co_return;
    c->alpha = 1;
    while (c->alpha > 0) {
        c->alpha -= world().time().deltaTime / duration;
        co_await qe::nextFrame();
        // The canvas may be gone after the wait, so the reference is resolved again before the
        // loop reads alpha.
        c = canvas.get();
        if (!c) co_return;
    }
}

// Has no end of its own; a missing image skips the frame but keeps the loop going. Alpha follows
// the world's clock rather than a running sum, so skipped frames cause no drift.
qe::Routine titleScript::PingPong() {
    for (;;) {
        if (qe::Image* i = image.get())
            i->color.a = qe::pingPong(static_cast<float>(world().time().time), 1.0f);
        co_await qe::nextFrame();
    }
}

void titleScript::describe(qe::TypeBuilder<titleScript>& t) {
    t.field("image", &titleScript::image)
        .field("canvas", &titleScript::canvas)
        .field("loadObj", &titleScript::loadObj, true)
        .field("progressSlider", &titleScript::progressSlider, true)
        .field("prgressText", &titleScript::prgressText, true)
        .field("blackScreen", &titleScript::blackScreen, true)
        .field("versionButton", &titleScript::versionButton)
        .handler("On_Click_Start", &titleScript::On_Click_Start)
        .handler("On_Click_VersionCheck", &titleScript::On_Click_VersionCheck);
}
QE_COMPONENT(titleScript);

void AutoLoadTitleScene::AutoLoad() {
    qe::log::info("Quenlory starts on Linux");
}

void loadData::Start() {
    startRoutine(waitOneFrame());
}

qe::Routine loadData::waitOneFrame() {
    co_await qe::nextFrame();
}
QE_COMPONENT(loadData);
