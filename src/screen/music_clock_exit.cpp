// The small options the screen controller keeps itself: the music panel, where
// the player picks the island's tune and the sound of a tap on the field; the
// clock, which also keeps the screen awake; and the way out of the game.
#include "field/event_script.h"
#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/core/theme_colors.h"
#include "platform/services/application.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

using qe::show;
using qe::shown;

// Each choice button marks itself with its child "select"; exactly the chosen one shows it.
void markChoice(const std::vector<qe::ObjRef>& buttons, int chosen) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (qe::GameObject* b = buttons[i].get())
            if (qe::GameObject* mark = b->child("select")) mark->setActive(static_cast<int>(i) == chosen);
}

// The clock's switch says ON on green and OFF on cream, like the other switches of the options.
void paintSwitch(qe::Label* state, bool on) {
    if (!state) return;
    const auto& colors = qe::themeColors();
    state->text = on ? "ON" : "OFF";
    state->color = colors.at(on ? "white" : "ink");
    if (qe::GameObject* pill = state->gameObject().parent())
        if (auto* image = pill->get<qe::Image>()) image->color = colors.at(on ? "green" : "creamDeep");
}

}  // namespace

void MenuManager::markSoundChoices(MenuManager& m) {
    const globalData& g = globalData::Instance();
    markChoice(m.bgmBtn, g.currentBgm);
    markChoice(m.tapSoundBtn, g.tapSoundIndex);
}

void MenuManager::On_Click_SelectBgm(int index) {
    globalData::Instance().currentBgm = index;
    markChoice(bgmBtn, index);
    // Stopped first, so that the tune starts from its beginning even when it was playing.
    if (AudioPooling* audio = AudioPooling::Instance()) {
        audio->StopBGM();
        audio->PlayBGM(index);
    }
    setPrefInt(prefKey::kBgm, index);
}

void MenuManager::On_Click_SelectTapSound(int index) {
    globalData::Instance().tapSoundIndex = index;
    // A melody starts again from its first note.
    if (qe::GameObject* hub = world().find("event_main"))
        if (auto* es = hub->get<EventScript>()) es->currentMusicClickIndex = 0;
    markChoice(tapSoundBtn, index);
    setPrefInt(prefKey::kTapSound, index);
}

void MenuManager::On_timeBtn_Click() {
    globalData& g = globalData::Instance();
    const bool turningOn = !shown(timeObj);
    if (turningOn) {
        show(configPop, false);
        g.isPopMenu = false;
    } else {
        g.isPopMenuForClick = false;
    }
    g.isTimeDisplay = turningOn;
    show(timeObj, turningOn);
    qe::setScreenSleep(!turningOn);
    paintSwitch(timeText.get(), turningOn);
}

// Leaving keeps the game: the store writes everything still in memory on the way out.
void MenuManager::On_ClickExit() {
    qe::log::error("Exit");
    qe::quitApplication();
}

void MenuManager::describeMusicClockExit(qe::TypeBuilder<MenuManager>& t) {
    t.field("bgmBtn", &MenuManager::bgmBtn)
        .field("tapSoundBtn", &MenuManager::tapSoundBtn)
        .field("timeObj", &MenuManager::timeObj)
        .field("timeText", &MenuManager::timeText)
        .handler("On_Click_Bgm", &MenuManager::On_Click_Bgm)
        .handler("On_Click_SelectBgm", &MenuManager::On_Click_SelectBgm)
        .handler("On_Click_SelectTapSound", &MenuManager::On_Click_SelectTapSound)
        .handler("On_timeBtn_Click", &MenuManager::On_timeBtn_Click)
        .handler("On_ClickExit", &MenuManager::On_ClickExit);
}
