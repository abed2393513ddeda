/*
 * Runs two separate switches between day and night that share isDay and skyfalg.
 * On_Click_ChangeDay picks the map to load and the one to leave, then loadStart swaps them over
 * several frames. On_Click_NightMode leaves the maps alone and only fades skyfalg in steps. In
 * both, isDay is true once night has been chosen.
 */
#include "platform/core/log.h"
#include "screen/menu_manager.h"
#include "state/global_data.h"

void MenuManager::On_Click_ChangeDay() {
    globalData& g = globalData::Instance();
    // sceneName and oldSceneName are read again after the waits in loadStart, so a second press
    // must not change them midway. The flag drops only when the swap is done.
    if (g.isDayChange) return;
    g.isDayChange = true;
    g.isLoad = false;
    // The map to leave is the one that is loaded: the sky-only toggle also turns
    // isDay, and must not lead the switch to load the shown map a second time.
    const bool nightShown = world().isSceneLoaded(kNightMap) && !world().isSceneLoaded(kDayMap);
    if (nightShown) {
        if (qe::Label* l = nightModeOnOffText.get()) l->setText("OFF");
        sceneName = kDayMap;
        oldSceneName = kNightMap;
        isDay = false;
        skyfalg = kDaySky;
    } else {
        if (qe::Label* l = nightModeOnOffText.get()) l->setText("ON");
        sceneName = kNightMap;
        oldSceneName = kDayMap;
        isDay = true;
        skyfalg = kNightMapSky;
    }
    startRoutine(loadStart());
}

qe::Routine MenuManager::loadStart() {
    auto load = world().loadSceneAsync(sceneName);
    while (!load->isDone()) {
        qe::log::info("map01_npc load async1.progress= {}", load->progress);
        co_await qe::nextFrame();
    }
    co_await qe::seconds(kMapSettleWait);
    // The new map becomes the active scene before the old one is unloaded, so the scene being
    // removed is no longer the active one.
    world().setActiveScene(sceneName);
    world().unloadSceneAsync(oldSceneName);
    globalData& g = globalData::Instance();
    g.InitMap();
    // Raised only after InitMap, and isDayChange drops last, which lets the next press through.
    g.isLoad = true;
    g.isDayChange = false;
}

void MenuManager::On_Click_NightMode() {
    if (isDay) {
        isDay = false;
        startRoutine(dayMode());
    } else {
        isDay = true;
        startRoutine(nightMode());
    }
}

qe::Routine MenuManager::dayMode() {
    // The fade starts from the full night value whatever skyfalg held before, and ends at the
    // first value not above kDaySky.
    skyfalg = kNightSky;
    while (skyfalg > kDaySky) {
        skyfalg -= kSkyFadeStep;
        co_await qe::seconds(kSkyFadeWait);
    }
}

qe::Routine MenuManager::nightMode() {
    skyfalg = kDaySky;
    while (skyfalg < kNightSky) {
        skyfalg += kSkyFadeStep;
        co_await qe::seconds(kSkyFadeWait);
    }
}

void MenuManager::describeDayNight(qe::TypeBuilder<MenuManager>& t) {
    t.field("nightModeOnOffText", &MenuManager::nightModeOnOffText)
        .field("sceneName", &MenuManager::sceneName)
        .field("oldSceneName", &MenuManager::oldSceneName)
        .handler("On_Click_ChangeDay", &MenuManager::On_Click_ChangeDay)
        .handler("On_Click_NightMode", &MenuManager::On_Click_NightMode);
}
