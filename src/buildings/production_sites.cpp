/*
 * Turns elapsed time into stock or offers at one building site, and turns taps into payments.
 * Update refreshes levels and caps from the saved data and the build table, then runs the branch
 * that `farmNo` selects: wood and herbs fill a stock in globalData, the mine and the lake wait out
 * a timer. Taps enter through On_Click_Get, but the lake prize is paid in OnResultADReward, after
 * the video. A payment goes both to the globalData balance and to DataManager, and the two must
 * stay in step. The branches share `f_time` and `isShowFlag`.
 */
#include "buildings/production_sites.h"

#include <algorithm>

#include "field/event_script_calls.h"
#include "platform/core/log.h"
#include "platform/render/scene_render.h"
#include "platform/ui/label_text.h"
#include "screen/menu_manager.h"
#include "screen/reward_notice.h"
#include "state/animal_icons.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/effects.h"
#include "state/global_data.h"
#include "state/pools.h"
#include "state/tables.h"

namespace {

constexpr const char* kVideoService = "admobManager";
constexpr int kLakeVideo = 4;  // what the next video pays: the lake prize

// Accepts null, because a site uses just some of the scene references and the rest may be left
// empty.
void setActive(qe::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Levels count from 1 and table rows from 0, so level 1 reads row 0. The empty fallback table is
// static because the returned reference may outlive the call.
const buildData::Param& buildRow(BuildSheetIndex sheet, int level) {
    static const buildData none;
    const DataManager* data = DataManager::Instance();
    const buildData& table = data && data->_buildData ? *data->_buildData : none;
    return tableRow(table, static_cast<int>(sheet), level - 1);
}

// Uses the data manager without a check, so callers must have made sure that it exists.
std::string bigNumber(double amount) {
    return DataManager::Instance()->ReturnNumber2Char(amount);
}

// Any play or challenge under way keeps the lake box and the herb sale shut.
bool playRuns() {
    const globalData& g = globalData::Instance();
    return g.isBurnningTime_herb || g.isBurnningTime || g.isRace || g.isBattle || g.isHideSeek ||
           g.isTotalRace;
}

}  // namespace

void farmManager::Start() {
    hideBubble();
}

// Copies the saved building levels into globalData, where the payment code reads some of them. It
// is cheap enough to repeat: Update runs it each frame for the wood and mine sites.
void farmManager::InitManager() {
    globalData& g = globalData::Instance();
    const DataManager* data = DataManager::Instance();
    if (!data) return;
    g.homeLv = data->user.homeLevel;
    g.mineLv = data->user.mineLevel;
    g.indianLv = data->user.indianLevel;
    recomputeCaps();
    // Has to follow recomputeCaps, since it is derived from the fresh cap: a cap of 500 gives a
    // collect threshold of 400.
    isDisplayAmount_wood = share(maxGetWood, kCollectShare);
}

// Runs each frame, so an upgraded building gets its larger cap without any notification.
void farmManager::recomputeCaps() {
    const DataManager* data = DataManager::Instance();
    if (!data) return;
    maxGetWood = buildRow(BuildSheetIndex::Home, data->user.homeLevel).max;
    maxGetDrug = buildRow(BuildSheetIndex::Indian, data->user.indianLevel).max;
    // The herb threshold is set here and not in InitManager, because Update does not call
    // InitManager for the herb site.
    isDisplayAmount_drug = share(maxGetDrug, kCollectShare);
}

// The flag must follow the bubble's state: Update reads it, not the object, to decide whether an
// offer is already out.
void farmManager::showBubble() {
    setActive(displayObj.get(), true);  // its pop-in sounds the offer
    isShowFlag = true;
}

void farmManager::hideBubble() {
    setActive(displayObj.get(), false);
    isShowFlag = false;
}

void farmManager::Update() {
    globalData& g = globalData::Instance();
    // Levels and stocks are not read before the loaded data is reported complete.
    if (!g.isCompletedData) return;
    const DataManager* data = DataManager::Instance();
    if (!data) return;
    if (farmNo == Wood || farmNo == Mine) InitManager();
    if (auto* cam = world().findComponent<qe::CameraView>()) {
        // Taking over the camera's rotation keeps these pictures flat towards the player however
        // the view turns. The list holds pointers, so the references themselves are not copied.
        const qe::Quat facing = cam->gameObject().rotation();
        for (qe::ObjRef* o : {&displayObj, &imageEffectTr, &imageEffectTr_acorn, &woodEffectObj, &sellDrug})
            if (qe::GameObject* obj = o->get()) obj->setRotation(facing);
    }
    // woodStep switches this effect on with each sakura payout; it goes off here once the skill
    // has ended.
    if (farmNo == Wood && !g.isSakuraSkill) setActive(woodUpEffect.get(), false);
    // One clock serves every site: time since the last tick for wood and herbs, time since the
    // last claim or offer for the mine and the lake.
    f_time += world().time().deltaTime;
    recomputeCaps();

    switch (farmNo) {
        case Wood:
            woodStep();
            break;
        case Mine:
            // While a find waits to be collected the clock is not reset here; On_Click_Get zeroes
            // it, so the next find comes a full 300 seconds after the collection.
            if (data->user.openMine != 0 && !isShowFlag && f_time > kMineSeconds) {
                f_time = 0;
                showBubble();
            }
            break;
        case Lake:
            if (f_time > kLakeSeconds) {
                f_time = 0;
                if (!isShowFlag) {
                    setActive(box.get(), true);
                    invoke("CanClickBox", kBoxBubbleDelay);
                    // Set at once, although the bubble follows two seconds later through
                    // CanClickBox, so the box already counts as offered in between.
                    isShowFlag = true;
                }
            }
            break;
        case Herb:
            // No herbs grow during the herb challenge. The clock still runs on, so one tick can
            // fall due as soon as the challenge ends.
            if (data->user.openIndian != 0 && !g.isBurnningTime_herb) herbStep();
            break;
        default:
            break;
    }
}

// Update has checked the data manager before this runs. Sakura payouts and ordinary ticks share
// `f_time`, so a frame does one or the other.
void farmManager::woodStep() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    const int producePerMin = buildRow(BuildSheetIndex::Home, data->user.homeLevel).produce_per_min;
    // While the skill runs, this 0.3 second wait resets the clock before an ordinary tick of one
    // second (the default) can fall due. With a pile of 20 and a production of 60, a payout adds
    // 80 to the balance and leaves the pile at 0.
    if (f_time > kSakuraPayoutSeconds && g.isSakuraSkill) {
        // The sakura pours the pile and a full minute's wood into the balance.
        g.farmWood_Get += producePerMin;
        const int stock = g.farmWood_Get;
        g.woodCount += stock;
        // The arguments are acorns, wood and jewels in that order, given as changes.
        // UpdateData_getWood below takes the new size of the pile instead.
        data->UpdateData_rewardAmount(0, stock, 0);
        if (qe::GameObject* up = woodUpEffect.get()) {
            up->setActive(true);
            if (qe::GameObject* count = up->findRelative("Count"))
                if (auto* l = count->get<qe::Label>()) l->setText("+" + bigNumber(stock));
        }
        g.farmWood_Get = 0;
        data->UpdateData_getWood(0);
        f_time = 0;
        hideBubble();
        return;
    }
    if (f_time > produceTime) {
        // A pile already at or above the cap is left as it is and not written again. Below the
        // cap, a production of 60 adds 19 (19.8 cut), so a pile of 90 under a cap of 100 ends at
        // 100, not 109.
        if (g.farmWood_Get < maxGetWood) {
            g.farmWood_Get = std::min(g.farmWood_Get + share(producePerMin, kTickShare), maxGetWood);
            data->UpdateData_getWood(g.farmWood_Get);
        }
        // Zeroed, not reduced by the interval, so a long frame yields a single tick.
        f_time = 0;
    }
    // Tested outside the tick, so a pile that is already large enough when the site starts raises
    // its bubble without waiting.
    if (!isShowFlag && g.farmWood_Get >= isDisplayAmount_wood) showBubble();
}

// Follows the ordinary tick of woodStep, but fills `indianBox_Get` and has no skill payout. It
// takes the level from globalData, which InitManager fills.
void farmManager::herbStep() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    if (f_time > produceTime) {
        if (g.indianBox_Get < maxGetDrug) {
            const int producePerMin = buildRow(BuildSheetIndex::Indian, g.indianLv).produce_per_min;
            g.indianBox_Get = std::min(g.indianBox_Get + share(producePerMin, kTickShare), maxGetDrug);
            data->UpdateData_getDrug(g.indianBox_Get);
        }
        f_time = 0;
    }
    if (!isShowFlag && g.indianBox_Get >= isDisplayAmount_drug) showBubble();
    // The offer stands back while a play or a challenge runs, as its tap would be refused.
    setActive(sellDrug.get(), g.drugCount >= sellDrugCount && !playRuns());
    if (!g.isIndianNote) setActive(indianNoteEffect.get(), false);
}

// Each branch tests its own condition, credits the balance and the saved data, empties the stock
// and ends in endCollect; the lake branch just opens the video question. The herb challenge also
// calls this by name, so it cannot assume that a bubble is showing.
void farmManager::On_Click_Get() {
    playSound(Sfx::Collect);
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    if (!data) return;
    switch (farmNo) {
        case Wood: {
            // The stock itself is tested, not the bubble, so a call below the threshold pays
            // nothing and leaves the clock running.
            if (g.farmWood_Get < isDisplayAmount_wood) return;
            f_time = 0;
            const int stock = g.farmWood_Get;
            g.woodCount += stock;
            setText(getAmount, "+" + bigNumber(stock));
            data->UpdateData_rewardAmount(0, stock, 0);
            g.farmWood_Get = 0;
            data->UpdateData_getWood(0);
            endCollect(imageEffect.get());
            return;
        }
        case Mine: {
            if (data->user.openMine == 0) return;
            f_time = 0;
            // Draws 0 to 3 give jewels and 4 to 9 give acorns, so four finds in ten are jewels.
            if (world().random().range(0, 10) < kMineJewelDraws) {
                // In the mine's rows this column is the number of jewels in a find, not a rate;
                // `max` scales the acorns, so a `max` of 3 gives 300.
                const int jewels = buildRow(BuildSheetIndex::Mine, g.mineLv).produce_per_min;
                g.farmJuwel_Get = jewels;
                g.juwelCount += jewels;
                qe::log::info("total juwel get: {}", g.juwelCount);
                setText(getAmount, "+" + bigNumber(jewels));
                data->UpdateData_rewardAmount(0, 0, jewels);
                // Counts finds, not jewels: it grows by one however many jewels were paid.
                ++g.totalJuwelCount;
                data->UpdateData_userTotalJuwel(g.totalJuwelCount);
                g.farmJuwel_Get = 0;
                endCollect(imageEffect.get());
            } else {
                const int acorns =
                    buildRow(BuildSheetIndex::Mine, data->user.mineLevel).max * kMineAcornsPerMax;
                g.acornCount += acorns;
                qe::log::info("total acorn get: {}", acorns);
                setText(getAmount_acorn, "+" + bigNumber(acorns));
                data->UpdateData_rewardAmount(acorns, 0, 0);
                endCollect(imageEffect_acorn.get());
            }
            return;
        }
        case Lake:
            if (playRuns()) return;
            setActive(AdViewPop.get(), true);
            return;
        case Herb: {
            if (g.indianBox_Get < isDisplayAmount_drug) return;
            f_time = 0;
            const int stock = g.indianBox_Get;
            g.drugCount += stock;
            qe::log::info("total drug get: {}", g.drugCount);
            setText(getAmount, "+" + bigNumber(stock));
            // The fourth argument carries the change in herbs; the sale passes a negative number
            // through the same place.
            data->UpdateData_farmAmount(0, 0, 0, stock);
            // As with the jewels, this total counts collections and not the herbs in them.
            ++g.totalDrugCount;
            data->UpdateData_userTotalDrug(g.totalDrugCount);
            g.indianBox_Get = 0;
            data->UpdateData_getDrug(0);
            endCollect(imageEffect.get());
            return;
        }
        default:
            return;
    }
}

// Common ending of the wood, mine and herb collections. The caller must have paid and emptied the
// stock already, since hiding the bubble lets Update offer again.
void farmManager::endCollect(qe::GameObject* effect) {
    hideBubble();
    // Shown anew, so that its rise starts again even when the last one still shows.
    setActive(effect, false);
    setActive(effect, true);
    sparkle();
    invoke("CloseObj", kEffectSeconds);
}

void farmManager::sparkle() {
    ObjectPoolManager* pools = ObjectPoolManager::GetInstance();
    if (!pools) return;
    // A cast of null gives null, so an empty pool or an object of another type just means no
    // sparkle.
    if (auto* d = dynamic_cast<DestroyObject*>(pools->effectPool.PopObject())) {
        d->SetSelectPos(nullptr, gameObject().position());
        d->init();
    }
}

void farmManager::CloseObj() {
    setActive(imageEffect.get(), false);
    if (farmNo == Mine) setActive(imageEffect_acorn.get(), false);
}

void farmManager::CanClickBox() {
    showBubble();
}

// The box and its bubble stay up, so the player can tap again and change their mind.
void farmManager::On_Click_AdView_NO() {
    setActive(AdViewPop.get(), false);
}

void farmManager::On_Click_AdView_OK() {
    setActive(AdViewPop.get(), false);
    // Must be set before the call below, because it records what the coming video pays for.
    globalData::Instance().rewardTypeforAD = kLakeVideo;
    qe::GameObject* service = world().find(kVideoService);
    named::call(named::component(service, "AdMobManager"), "On_Click_AD");
}

// Draws the prize as a pair of icon and amount, pays it by icon, then shows it. Zeroing the clock
// makes the next box wait a full 300 seconds from here.
void farmManager::OnResultADReward() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    if (!data) return;
    setActive(box.get(), false);
    f_time = 0;
    // This one draw picks the kind of prize: 0 to 6 fruit, 7 acorns, 8 wood and 9 jewels.
    const int r = world().random().range(0, 10);
    // The first prize of a save is always jewels; later ones follow the draw.
    const bool first = data->user.firstRandom == 0;
    if (first) data->UpdateData_FirstRandom(1);
    // Jewels are the starting value, so a first prize and a draw of 9 pass through the branches
    // below unchanged.
    int icon = kIconJewel, amount = kLakeJewels;
    if (!first && r == 8) {
        icon = kIconWood;
        // A home cap of 200 gives 20000 wood.
        amount = buildRow(BuildSheetIndex::Home, g.homeLv).max * kLakeWoodPerMax;
    } else if (!first && r == 7) {
        icon = kIconAcorn;
        amount = kLakeAcorns;
    } else if (!first && r < 7) {
        amount = world().random().range(kLakeFruitLeast, kLakeFruitMost + 1);
        // The upper bound is exclusive, hence the + 1. With `currentMaxIndex` at 3 the fruit is 0
        // to 3, and at 15 it is 0 to 9, so a fruit never takes the numbers 10 to 12 of the other
        // prizes.
        icon = world().random().range(0, std::min(g.currentMaxIndex, kFruitKinds - 1) + 1);
    }
    switch (icon) {
        case kIconJewel:
            g.lakeBox_Get = amount;
            g.juwelCount += amount;
            qe::log::info("total juwel get: {}", g.juwelCount);
            data->UpdateData_rewardAmount(0, 0, amount);
            break;
        case kIconWood:
            g.woodCount += amount;
            data->UpdateData_rewardAmount(0, amount, 0);
            break;
        case kIconAcorn:
            g.acornCount += amount;
            data->UpdateData_rewardAmount(amount, 0, 0);
            break;
        default:
            g.lakeBox_Get = amount;
            qe::log::error("Fruit[{}] : {}", icon, amount);
            g.fruitAmount[static_cast<size_t>(icon)] += amount;
            data->UpdateData_fruitAmount(icon, amount);
            g.lakeBox_Get = 0;
            break;
    }
    setText(getAmount, "+" + std::to_string(amount));
    hideBubble();
    // With a list shorter than the icon number, the picture stays as it was instead of being read
    // past the end.
    if (qe::Image* img = foodImage.get(); img && icon < static_cast<int>(foodIcon.size()))
        showPicture(*img, foodIcon[static_cast<size_t>(icon)]);
    setActive(imageEffect.get(), false);
    setActive(imageEffect.get(), true);
    sparkle();
    // The prize is already paid by now, so a missing canvas, menu or notice costs only the
    // message.
    if (qe::GameObject* script = world().find("Canvas/script"))
        if (auto* menu = script->get<MenuManager>())
            if (qe::GameObject* pop = menu->rewardNoticePop.get()) {
                pop->setActive(true);
                if (auto* notice = pop->get<rewardNoticeManager>())
                    notice->InitPopForAD(RewardNoticeKind::VideoItem, icon, amount);
            }
    invoke("CloseObj", kEffectSeconds);
}

void farmManager::On_Click_SellDrug() {
    if (playRuns()) return;
    if (globalData::Instance().drugCount >= sellDrugCount) setActive(sellDrugPop.get(), true);
}

void farmManager::On_Click_SellDrug_OK() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    // The count is tested again because it may have dropped while the question was open, for
    // instance through an earlier sale.
    if (!data || g.drugCount < sellDrugCount) return;
    // At the default price, 12000 herbs become 7000 and one jewel is added.
    g.drugCount -= sellDrugCount;
    data->UpdateData_farmAmount(0, 0, 0, -sellDrugCount);
    g.juwelCount += 1;
    data->UpdateData_rewardAmount(0, 0, 1);
    setActive(sellDrugPop.get(), false);
    // Switched off and on so that the animation starts over when sales follow each other quickly.
    setActive(herbTojuwelAni.get(), false);
    setActive(herbTojuwelAni.get(), true);
    invoke("OffAni", kSaleEffectSeconds);
}

void farmManager::On_Click_SellDrug_NO() {
    setActive(sellDrugPop.get(), false);
}

void farmManager::OffAni() {
    setActive(herbTojuwelAni.get(), false);
}

// The names here are a contract: invoke finds CloseObj, CanClickBox and OffAni by them, and the
// herb challenge calls On_Click_Get the same way. Renaming a handler means changing those strings
// too.
void farmManager::describe(qe::TypeBuilder<farmManager>& t) {
    t.field("farmNo", &farmManager::farmNo)
        .field("produceTime", &farmManager::produceTime)
        .field("maxGetWood", &farmManager::maxGetWood)
        .field("maxGetDrug", &farmManager::maxGetDrug)
        .field("isDisplayAmount_wood", &farmManager::isDisplayAmount_wood)
        .field("isDisplayAmount_drug", &farmManager::isDisplayAmount_drug)
        .field("sellDrugCount", &farmManager::sellDrugCount)
        .field("isShowFlag", &farmManager::isShowFlag)
        .field("f_time", &farmManager::f_time)
        .field("displayObj", &farmManager::displayObj)
        .field("imageEffect", &farmManager::imageEffect)
        .field("imageEffect_acorn", &farmManager::imageEffect_acorn)
        .field("getAmount", &farmManager::getAmount)
        .field("getAmount_acorn", &farmManager::getAmount_acorn)
        .field("foodImage", &farmManager::foodImage)
        .field("foodIcon", &farmManager::foodIcon)
        .field("imageEffectTr", &farmManager::imageEffectTr)
        .field("imageEffectTr_acorn", &farmManager::imageEffectTr_acorn)
        .field("woodEffectObj", &farmManager::woodEffectObj)
        .field("woodUpEffect", &farmManager::woodUpEffect)
        .field("box", &farmManager::box)
        .field("AdViewPop", &farmManager::AdViewPop)
        .field("sellDrug", &farmManager::sellDrug)
        .field("sellDrugPop", &farmManager::sellDrugPop)
        .field("herbTojuwelAni", &farmManager::herbTojuwelAni)
        .field("indianNoteEffect", &farmManager::indianNoteEffect)
        .handler("InitManager", &farmManager::InitManager)
        .handler("On_Click_Get", &farmManager::On_Click_Get)
        .handler("On_Click_AdView_OK", &farmManager::On_Click_AdView_OK)
        .handler("On_Click_AdView_NO", &farmManager::On_Click_AdView_NO)
        .handler("OnResultADReward", &farmManager::OnResultADReward)
        .handler("On_Click_SellDrug", &farmManager::On_Click_SellDrug)
        .handler("On_Click_SellDrug_OK", &farmManager::On_Click_SellDrug_OK)
        .handler("On_Click_SellDrug_NO", &farmManager::On_Click_SellDrug_NO)
        .handler("CloseObj", &farmManager::CloseObj)
        .handler("CanClickBox", &farmManager::CanClickBox)
        .handler("OffAni", &farmManager::OffAni);
}
QE_COMPONENT(farmManager);
