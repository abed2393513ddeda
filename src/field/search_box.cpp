/*
 * Offers a find at intervals and pays it out after a short search. Call, repeated by a timer,
 * draws the kind and amount into resultType and resultCount and opens the pop-up. A click on it
 * starts CountSlider, which fills the bar step by step, credits the find and shows the result
 * until CloseObj clears it away. Update turns the visible parts to the camera and hides the layer
 * during plays.
 */
#include <fmt/format.h>

#include "field/field_finds.h"
#include "platform/render/scene_render.h"
#include "state/animal_icons.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/tables.h"

namespace {
void setActive(qe::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
void setActive(const qe::ObjRef& o, bool on) {
    setActive(o.get(), on);
}
bool playOrChallengeRuns() {
    const globalData& g = globalData::Instance();
    return g.isRace || g.isBattle || g.isHideSeek || g.isTotalRace || g.isBurnningTime ||
           g.isBurnningTime_herb;
}
// The object a component sits on, when it is set.
template <class T>
qe::GameObject* objectOf(const qe::Ref<T>& r) {
    T* c = r.get();
    return c ? &c->gameObject() : nullptr;
}
}  // namespace

// Call is scheduled by its registered name, first after startTime and then every repeatTime.
void boxManager::Start() {
    s_flag = false;
    if (qe::Slider* s = m_slider.get()) s->setValue(0);
    setActive(PopObj, false);
    invokeRepeating("Call", static_cast<float>(startTime), static_cast<float>(repeatTime));
}

// While the box's area is still locked the round is skipped, but the timer runs on, so offers
// begin with the first round after it opens.
void boxManager::Call() {
    const DataManager* data = DataManager::Instance();
    if (!data) return;
    const save::User& u = data->user;
    if ((type == Village && u.openIndian == 0) || (type == MineArea && u.openMine == 0) ||
        (type == Ranch && u.openGreen == 0))
        return;
    setActive(PopObj, false);
    // An empty table stands in when the build data is not loaded, so the lookup below has
    // something to refer to.
    static const buildData none;
    const buildData& table = data->_buildData ? *data->_buildData : none;
    // Levels count from 1 and rows from 0, so home level 1 reads row 0. Its max becomes the amount
    // of a wood or acorn find.
    const int homeMax =
        tableRow(table, static_cast<int>(BuildSheetIndex::Home), globalData::Instance().homeLv - 1).max;
    // Of the draws 0 to 9, 0 to 3 give wood, 4 to 7 acorns, and 8 and 9 a single jewel: odds of 4,
    // 4 and 2 in ten.
    const int a = world().random().range(0, 10);
    int picture = 0;
    std::string amount;
    if (a >= 8) {
        resultType = Jewel;
        picture = 0;
        resultCount = 1;
        amount = fmt::format("{}", resultCount);
    } else if (a < 4) {
        resultType = WoodFind;
        picture = 2;
        resultCount = homeMax;
        amount = DataManager::Instance()->ReturnNumber2Char(resultCount);
    } else {
        resultType = Acorn;
        picture = 1;
        resultCount = homeMax;
        amount = DataManager::Instance()->ReturnNumber2Char(resultCount);
    }
    // When Icon has no entry for the kind, the picture from the previous offer stays.
    if (qe::Image* img = resultIcon.get(); img && picture < static_cast<int>(Icon.size()))
        showPicture(*img, Icon[static_cast<size_t>(picture)]);
    if (qe::Label* l = resultAmount.get()) l->setText("+" + amount);
    setActive(PopObj, true);
    setActive(PopWindow, true);
}

// The flag must be down before the routine starts, or its loop would end without a step. The
// slider is reset because its value is the routine's only record of progress.
void boxManager::On_Click_SearchStart() {
    s_flag = false;
    if (qe::Slider* s = m_slider.get()) s->setValue(0);
    setActive(PopWindow, false);
    setActive(objectOf(m_slider), true);
    startRoutine(CountSlider());
}

qe::Routine boxManager::CountSlider() {
    while (!s_flag) {
        co_await qe::seconds(kSearchStep);
        qe::Slider* bar = m_slider.get();
        // Without the slider the search ends and nothing is paid.
        if (!bar) co_return;
        bar->setValue(bar->value + kSearchStep);
        // Ten steps of a tenth fill the bar; sums of tenths fall a hair short of one.
        if (bar->value < 1 - kSearchStep / 2) continue;
        // Ends the loop after this pass, so one search pays once.
        s_flag = true;
        setActive(&bar->gameObject(), false);
        globalData& g = globalData::Instance();
        DataManager* data = DataManager::Instance();
        // Pays whatever kind and amount the two fields hold at this moment. The reward call takes
        // its differences in the order acorns, wood, jewels.
        switch (resultType) {
            case WoodFind:
                g.woodCount += resultCount;
                data->UpdateData_rewardAmount(0, resultCount, 0);
                break;
            case Acorn:
                g.acornCount += resultCount;
                data->UpdateData_rewardAmount(resultCount, 0, 0);
                break;
            case Jewel:
                g.juwelCount += resultCount;
                data->UpdateData_rewardAmount(0, 0, resultCount);
                break;
            default:
                break;
        }
        if (AudioPooling* audio = AudioPooling::Instance()) audio->PlaySE(Sfx::Collect);
        setActive(resultPop, true);
        setActive(resultEffect, true);
        // Hides the pop-up and the result together after kResultSeconds; the name must match the
        // registered handler.
        invoke("CloseObj", kResultSeconds);
    }
}

void boxManager::CloseObj() {
    setActive(PopObj, false);
    setActive(resultPop, false);
    setActive(resultEffect, false);
}

void boxManager::Update() {
    setActive(layer, !playOrChallengeRuns());
    auto* cam = world().findComponent<qe::CameraView>();
    if (!cam) return;
    const qe::Quat facing = cam->gameObject().rotation();
    // Taking over the camera's rotation keeps these parts square to the view.
    for (qe::GameObject* o : {PopWindow.get(), objectOf(m_slider), resultPop.get()})
        if (o) o->setRotation(facing);
}

void boxManager::describe(qe::TypeBuilder<boxManager>& t) {
    t.field("type", &boxManager::type)
        .field("PopObj", &boxManager::PopObj)
        .field("PopWindow", &boxManager::PopWindow)
        .field("layer", &boxManager::layer)
        .field("resultPop", &boxManager::resultPop)
        .field("resultEffect", &boxManager::resultEffect)
        .field("m_slider", &boxManager::m_slider)
        .field("resultAmount", &boxManager::resultAmount)
        .field("Icon", &boxManager::Icon)
        .field("resultIcon", &boxManager::resultIcon)
        .field("startTime", &boxManager::startTime)
        .field("repeatTime", &boxManager::repeatTime)
        .readonly("resultType", [](const boxManager& b) { return b.offeredKind(); })
        .readonly("resultCount", [](const boxManager& b) { return b.offeredCount(); })
        .handler("Call", &boxManager::Call)
        .handler("On_Click_SearchStart", &boxManager::On_Click_SearchStart)
        .handler("CloseObj", &boxManager::CloseObj);
}
QE_COMPONENT(boxManager);
