/*
 * Drives one farm's plot from the frame update: levels and limits are refreshed, a single timer
 * triggers either a rain payout or a growth tick, and then the bubble is raised if the harvest is
 * large enough. plotOf resolves the farm number into pointers and limits, so the same steps serve
 * all three farms. The uncollected harvest lives in globalData with a copy in the save, and Update
 * and the tap handler both write the two together. They also share isShowFlag, which remembers
 * that the bubble has been raised. Update does nothing until globalData reports its data as
 * complete.
 */
#include "buildings/crop_plots.h"

#include "field/event_script_calls.h"
#include "platform/core/log.h"
#include "platform/render/scene_render.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

constexpr int kStageCount = 4;
// Growth per tick and rain payout as shares of the level's production.
constexpr float kMushroomGrowth = 0.33f, kStrawGrowth = 0.2f;
constexpr int kCarrotRain = 3, kMushroomRain = 1;
constexpr float kStrawRain = 1.5f;

// Drops the fraction, so a positive share rounds down: 7.5 becomes 7.
int truncated(float product) {
    return static_cast<int>(product);
}

int sheetOf(int farm) {
    switch (farm) {
        case 1:
            return static_cast<int>(BuildSheetIndex::Farm1);
        case 2:
            return static_cast<int>(BuildSheetIndex::Farm2);
        default:
            return static_cast<int>(BuildSheetIndex::Farm3);
    }
}

// Skips a null object, so callers can pass scene references that are not set.
void setActive(qe::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

// The result is added once per produceTime tick, not per minute. A figure of 10 grows farm 1 by
// 10, farm 2 by 3 (3.3 cut) and farm 3 by 2.
int displayManager::growthPerTick(int farm, int producePerMin) {
    switch (farm) {
        case 1:
            return producePerMin;
        case 2:
            return truncated(static_cast<float>(producePerMin) * kMushroomGrowth);
        case 3:
            return truncated(static_cast<float>(producePerMin) * kStrawGrowth);
        default:
            return 0;
    }
}

// Update adds this on each rain step without applying the cap. A figure of 5 pays 15, 5 and 7 for
// farms 1, 2 and 3, the last being 7.5 cut.
int displayManager::rainPayout(int farm, int producePerMin) {
    switch (farm) {
        case 1:
            return producePerMin * kCarrotRain;
        case 2:
            return producePerMin * kMushroomRain;
        case 3:
            return truncated(static_cast<float>(producePerMin) * kStrawRain);
        default:
            return 0;
    }
}

// Multiplying before dividing keeps the marks close to true quarters: a cap of 10 puts the top
// mark at 30 / 4 = 7. The comparisons are strict, so with a cap of 100 a harvest of 76 shows four
// stages, 75 three, 50 two and 25 one.
int displayManager::stagesShown(int harvest, int cap) {
    if (harvest > cap * 3 / 4) return 4;
    if (harvest > cap * 2 / 4) return 3;
    if (harvest > cap / 4) return 2;
    if (harvest >= 1) return 1;
    return -1;
}

void displayManager::Start() {
    setActive(displayObj.get(), false);
    isShowFlag = false;
    f_time = 0;
    // A table handed over beforehand is kept. If loading throws, an empty table takes its place
    // and the error is only logged.
    if (!buildTable) {
        try {
            buildTable = std::make_shared<const buildData>(loadTable<buildData>(buildData::kAssetPath));
        } catch (const std::exception& e) {
            qe::log::error("building table: {}", e.what());
            buildTable = std::make_shared<const buildData>();
        }
    }
}

// Update calls this every frame, so a new level moves the cap and thresholds without a restart.
// The saved level overwrites the live one, so a change made only to the live level is lost here.
void displayManager::InitFarmManager() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    if (!data) return;
    struct Mirror {
        int save::User::*saved;
        int globalData::*live;
        int farm;
    };
    const Mirror mirrors[] = {{&save::User::farmLevel_1, &globalData::farmLv_1, 1},
                              {&save::User::farmLevel_2, &globalData::farmLv_2, 2},
                              {&save::User::farmLevel_3, &globalData::farmLv_3, 3}};
    for (const Mirror& m : mirrors) {
        g.*m.live = data->user.*m.saved;
        if (g.*m.live > 0) continue;
        // A farm is never below level 1; the save catches up by one.
        g.*m.live = 1;
        data->UpdateData_TotalUser(0, 0, m.farm == 1, m.farm == 2, m.farm == 3, 0);
    }
    const buildData empty;
    const buildData& table = buildTable ? *buildTable : empty;
    // Levels count from 1 and rows from 0. The loop above has lifted any lower level to 1, so the
    // row index does not go negative.
    getMaxFarm_1 = tableRow(table, sheetOf(1), g.farmLv_1 - 1).max;
    getMaxFarm_2 = tableRow(table, sheetOf(2), g.farmLv_2 - 1).max;
    getMaxFarm_3 = tableRow(table, sheetOf(3), g.farmLv_3 - 1).max;
    // The share is cut to a whole number: a cap of 33 gives 26, from 26.4.
    isDisplayAmount_1 = truncated(static_cast<float>(getMaxFarm_1) * kHarvestShare);
    isDisplayAmount_2 = truncated(static_cast<float>(getMaxFarm_2) * kHarvestShare);
    isDisplayAmount_3 = truncated(static_cast<float>(getMaxFarm_3) * kHarvestShare);
}

// Fills out with pointers into the shared state, so writing through them changes the live harvest,
// the produce and the save directly. The limits are copies, valid for the levels last read by
// InitFarmManager. On false, out is left untouched.
bool displayManager::plotOf(int farm, Plot& out) {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    if (!data) return false;
    const buildData empty;
    const buildData& table = buildTable ? *buildTable : empty;
    switch (farm) {
        case 1:
            // The values follow the order of Plot's fields. Cap, harvest level and bubble level
            // are all ints, so swapping them would still compile. With a cap of 100 they are 100,
            // 80 and 70.
            out = {&g.farmFood_Get_1,
                   &g.farmFood_Remain_1,
                   &data->user.get_farm1,
                   getMaxFarm_1,
                   isDisplayAmount_1,
                   truncated(static_cast<float>(getMaxFarm_1) * kFarm1BubbleShare),
                   tableRow(table, sheetOf(1), g.farmLv_1 - 1).produce_per_min,
                   farmUpEffect_1.get(),
                   effectFarm_1.get()};
            return true;
        case 2:
            // Farms 2 and 3 have no plot until their opening flag is set; farm 1 has no such test.
            if (data->user.openFarm_2 == 0) return false;
            out = {&g.farmFood_Get_2,
                   &g.farmFood_Remain_2,
                   &data->user.get_farm2,
                   getMaxFarm_2,
                   isDisplayAmount_2,
                   isDisplayAmount_2,
                   tableRow(table, sheetOf(2), g.farmLv_2 - 1).produce_per_min,
                   farmUpEffect_2.get(),
                   effectFarm_2.get()};
            return true;
        case 3:
            if (data->user.openFarm_3 == 0) return false;
            out = {&g.farmFood_Get_3,
                   &g.farmFood_Remain_3,
                   &data->user.get_farm3,
                   getMaxFarm_3,
                   isDisplayAmount_3,
                   isDisplayAmount_3,
                   tableRow(table, sheetOf(3), g.farmLv_3 - 1).produce_per_min,
                   farmUpEffect_3.get(),
                   effectFarm_3.get()};
            return true;
        default:
            return false;
    }
}

// Passes on the gain, not the new total, in the farm's own argument with zeros for the others.
// Callers have already added it to the live produce.
void displayManager::addProduce(int farm, int amount) {
    if (DataManager* data = DataManager::Instance())
        data->UpdateData_farmAmount(farm == 1 ? amount : 0, farm == 2 ? amount : 0, farm == 3 ? amount : 0,
                                    0);
}

void displayManager::Update() {
    globalData& g = globalData::Instance();
    if (!g.isCompletedData) return;
    InitFarmManager();
    // Copying the camera's rotation keeps these objects turned to the viewer.
    if (auto* cam = world().findComponent<qe::CameraView>()) {
        const qe::Quat facing = cam->gameObject().rotation();
        for (qe::ObjRef* o : {&titleFoodTr, &displayObj, &imageEffectTr, &farmEffectObj_1})
            if (qe::GameObject* obj = o->get()) obj->setRotation(facing);
    }
    if (!g.isRainSkill)
        for (qe::ObjRef* o :
             {&farmUpEffect_1, &farmUpEffect_2, &farmUpEffect_3, &effectFarm_1, &effectFarm_2, &effectFarm_3})
            setActive(o->get(), false);
    // Rain and growth share this timer. It also runs while the farm is unopened, so a farm opened
    // after a long wait gets its first tick at once.
    f_time += world().time().deltaTime;

    Plot p{};
    if (!plotOf(farmNo, p)) return;
    DataManager* data = DataManager::Instance();

    // The payout joins whatever was already growing, and the sum is paid out. With 40 waiting on
    // farm 1 and a figure of 10, the step adds 30 and moves 70 into the produce. The stock is
    // zeroed only after the label and addProduce have read it.
    if (f_time > kRainPayoutSeconds && g.isRainSkill) {
        *p.stock += rainPayout(farmNo, p.producePerMin);
        *p.produce += *p.stock;
        addProduce(farmNo, *p.stock);
        if (p.rainLabel) {
            p.rainLabel->setActive(true);
            if (qe::GameObject* count = p.rainLabel->child("Count"))
                if (auto* label = count->get<qe::Label>()) label->setText(data->ReturnNumber2Char(*p.stock));
        }
        *p.stock = 0;
        *p.saved = 0;
        data->Save();
        f_time = 0;
        isShowFlag = false;
        setActive(displayObj.get(), false);
        setActive(p.rainEffect, true);
        // Leaves out the growth tick and bubble check for this frame, as the stock has just been
        // emptied.
        return;
    }
    // Growth stops exactly at the cap: 98 plus 5 becomes 100 when the cap is 100. A full plot is
    // not saved again, but its timer still restarts.
    if (f_time > produceTime) {
        if (*p.stock < p.cap) {
            *p.stock = std::min(*p.stock + growthPerTick(farmNo, p.producePerMin), p.cap);
            *p.saved = *p.stock;
            data->Save();
        }
        f_time = 0;
        DisplayFarm(farmNo);
    }
    // The flag makes this fire once per harvest rather than every frame; a tap or a rain payout
    // clears it.
    if (!isShowFlag && *p.stock >= p.bubbleLevel) {
        setActive(displayObj.get(), true);  // its pop-in sounds the harvest ready
        isShowFlag = true;
    }
    // The tutorial's hand also finds a bubble that rose before the farm step began.
    if (farmNo == 1 && isShowFlag && g.isTutorial && g.isTutorialFarm)
        setActive(tutorialHandFarm1.get(), true);
}

// Any index other than 1 or 2 reads farm 3.
void displayManager::DisplayFarm(int index) {
    const globalData& g = globalData::Instance();
    const int harvest = index == 1 ? g.farmFood_Get_1 : index == 2 ? g.farmFood_Get_2 : g.farmFood_Get_3;
    const int cap = index == 1 ? getMaxFarm_1 : index == 2 ? getMaxFarm_2 : getMaxFarm_3;
    const int shown = stagesShown(harvest, cap);
    if (shown < 0) return;
    for (int i = 0; i < kStageCount && i < static_cast<int>(farmStep.size()); ++i)
        setActive(farmStep[static_cast<size_t>(i)].get(), i < shown);
}

void displayManager::On_Click_Get() {
    if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(Sfx::Collect);
    globalData& g = globalData::Instance();
    Plot p{};
    // Below the harvest level a tap pays nothing, though the sound has already played.
    if (farmNo >= 1 && farmNo <= 3 && plotOf(farmNo, p) && *p.stock >= p.harvestLevel) {
        DataManager* data = DataManager::Instance();
        setActive(displayObj.get(), false);
        setActive(imageEffect.get(), true);
        // CloseObj is named by string here and in describe, so a rename must cover both.
        invoke("CloseObj", kHarvestEffectSeconds);
        // Copied first because the stock is zeroed below.
        const int harvest = *p.stock;
        *p.produce += harvest;
        if (farmNo != 1) qe::log::info("total food: {}", *p.produce);
        if (qe::Label* label = getFoodAmount.get()) label->setText("+" + data->ReturnNumber2Char(harvest));
        addProduce(farmNo, harvest);
        *p.stock = 0;
        *p.saved = 0;
        data->Save();
        // Only the daily count stops at the limit; later harvests still pay in full.
        if (g.dailyGetFarm < kDailyHarvestLimit) {
            ++g.dailyGetFarm;
            data->UpdateData_userDailyAmount(g.dailyHeartClick, g.dailyRequestClick,
                                             static_cast<int>(g.dailyPlayTime), g.dailyGetFarm,
                                             g.dailyAdviewCount);
        }
        // DisplayFarm leaves the stages alone when the harvest is 0, so they must be hidden here.
        for (qe::ObjRef& stage : farmStep) setActive(stage.get(), false);
        // The stored hint flag lets this tutorial step run only once, on farm 1. It moves the
        // tutorial from harvesting to buying an animal.
        if (farmNo == 1 && prefInt(prefKey::kFarmHint, 0) == 0 && g.isTutorial) {
            setPrefInt(prefKey::kFarmHint, 1);
            g.isTutorialFarm = false;
            g.isTutorialAnimalBuy = true;
            setActive(tutorialHandFarm1.get(), false);
            if (qe::GameObject* screen = world().find("Canvas/script"))
                if (auto* mm = screen->get<MenuManager>()) {
                    mm->ShowTutorialHint(3, true);
                    mm->ShowTutorialHint(2, false);
                }
            named::call(data, "Update_HeartUnit");
        }
    }
    // Cleared even when nothing was harvested, so Update can raise the bubble again.
    isShowFlag = false;
}

void displayManager::CloseObj() {
    setActive(imageEffect.get(), false);
}

void displayManager::new_CloseObj() {
    if (qe::GameObject* bubble = displayObj.get()) {
        // Resets the tint to opaque white before hiding, so the bubble does not reappear with a
        // leftover colour.
        if (qe::GameObject* image = bubble->child("Image"))
            if (auto* img = image->get<qe::Image>()) img->color = {1, 1, 1, 1};
        bubble->setActive(false);
    }
}

void displayManager::describe(qe::TypeBuilder<displayManager>& t) {
    t.field("farmNo", &displayManager::farmNo)
        .field("produceTime", &displayManager::produceTime)
        .field("getMaxFarm_1", &displayManager::getMaxFarm_1)
        .field("getMaxFarm_2", &displayManager::getMaxFarm_2)
        .field("getMaxFarm_3", &displayManager::getMaxFarm_3)
        .field("isShowFlag", &displayManager::isShowFlag)
        .field("f_time", &displayManager::f_time)
        .field("displayObj", &displayManager::displayObj)
        .field("imageEffect", &displayManager::imageEffect)
        .field("getFoodAmount", &displayManager::getFoodAmount)
        .field("farmStep", &displayManager::farmStep)
        .field("farmUpEffect_1", &displayManager::farmUpEffect_1)
        .field("farmUpEffect_2", &displayManager::farmUpEffect_2)
        .field("farmUpEffect_3", &displayManager::farmUpEffect_3)
        .field("effectFarm_1", &displayManager::effectFarm_1)
        .field("effectFarm_2", &displayManager::effectFarm_2)
        .field("effectFarm_3", &displayManager::effectFarm_3)
        .field("titleFoodTr", &displayManager::titleFoodTr)
        .field("imageEffectTr", &displayManager::imageEffectTr)
        .field("farmEffectObj_1", &displayManager::farmEffectObj_1)
        .field("tutorialHandFarm1", &displayManager::tutorialHandFarm1)
        .handler("On_Click_Get", &displayManager::On_Click_Get)
        .handler("InitFarmManager", &displayManager::InitFarmManager)
        .handler("DisplayFarm", &displayManager::DisplayFarm)
        .handler("CloseObj", &displayManager::CloseObj)
        .handler("new_CloseObj", &displayManager::new_CloseObj);
}
QE_COMPONENT(displayManager);
