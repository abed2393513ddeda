/*
 * Runs two timed tapping rounds, one with animals and one with herbs, on a shared set of
 * templates. Outside a round, charge adds a point about every second until the button lights; the
 * start handler then clears the field, aims the camera and calls begin, countdown runs the clock
 * and calls OnResult, and the end handler resets everything for the next charge. Charge, tap count
 * and running flag live in globalData, and the taps are only read here, not counted. The templates
 * rely on both classes using the same member names.
 */
#include "buildings/tap_challenges.h"

#include <fmt/format.h>

#include <array>

#include "field/animal/move_manager.h"
#include "field/animal_list.h"
#include "field/camera_controller.h"
#include "field/event_script.h"
#include "field/event_script_calls.h"
#include "field/main_controller.h"
#include "platform/core/shown.h"
#include "platform/ui/label_text.h"
#include "screen/menu_manager.h"
#include "state/animal_icons.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using qe::show;

constexpr int kKeep = -1;
constexpr float kFarmCameraDistance = 10;
constexpr float kVillageCameraTurn = 80, kVillageCameraPitch = 23.5f, kVillageCameraDistance = 35;
// The screen's panels that a challenge closes as it starts.
constexpr std::array<const char*, 10> kScreenPops = {
    "achievementPop", "bgmPop",  "buildPop",  "collectAnimalPop", "AnimalBuyPop",
    "inventoryPop",   "shopPop", "configPop", "WinPop",           "LosePop"};

using qe::setText;
void setFill(const qe::Ref<qe::Image>& image, float fill) {
    if (qe::Image* i = image.get()) i->fillAmount = fill;
}
void playSE(int effect) {
    if (AudioPooling* audio = AudioPooling::Instance()) audio->PlaySE(effect);
}
// Works from the right: 1234567 becomes 1234,567 and then 1,234,567, while 999 gets no comma. The
// minus is added last, since counting it as a digit would turn -100 into "-,100".
std::string grouped(long long v) {
    std::string s = std::to_string(v < 0 ? -v : v);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
    return (v < 0 ? "-" : "") + s;
}
std::string bigNumber(double v) {
    DataManager* data = DataManager::Instance();
    // Without a data manager the number is still shown, as plain digits.
    return data ? data->ReturnNumber2Char(v) : std::to_string(static_cast<long long>(v));
}
// Covers the other plays but not the two tap challenges themselves, whose flags are tested apart.
bool inPlay(const globalData& g) {
    return g.isHideSeek || g.isRace || g.isBattle || g.isTotalRace;
}
// Returns null when the canvas or its menu is missing, so callers test the result.
MenuManager* screen(qe::World& w) {
    qe::GameObject* o = w.find("Canvas/script");
    return o ? o->get<MenuManager>() : nullptr;
}
void showIcon(const qe::Ref<qe::Image>& image, int species) {
    qe::Image* i = image.get();
    getAnimalIcon* icons = getAnimalIcon::Instance();
    if (i && icons) showPicture(*i, icons->GetAnimalIconSprite(species));
}

// Everything that stands between the player and the field goes: the free
// camera, the screen's panels, the new-friend cards and the two field cards.
void clearTheField(qe::World& w, MenuManager* menu) {
    if (!menu) return;
    if (!menu->isMainCam) named::call(menu, "On_Click_ChangeCamera");
    menu->endShownResult();  // a play's result is closed, not just hidden, so its play ends
    for (const char* name : kScreenPops) {
        // The entries are names of the menu's fields, not of objects. One that the menu does not
        // declare is skipped; otherwise the field's text is the path of the panel to close.
        if (!menu->type().field(name)) continue;
        qe::Value path = menu->getField(name);
        if (!path.is_string()) continue;
        if (qe::GameObject* pop = w.findAny(path.get<std::string>(), menu->gameObject().scene());
            pop && pop->activeSelf())
            pop->setActive(false);
    }
    if (qe::GameObject* cards = menu->familyPopTR.get())
        for (size_t i = 0; i < cards->childCount(); ++i)
            if (qe::GameObject* c = cards->child(i)) w.destroy(c);
}

void aimCamera(qe::World& w, std::string_view tag, float dx, float y, bool keepY, float distance) {
    globalData& g = globalData::Instance();
    EventScript* hub = EventScript::Find();
    // The hub moves the view to the tagged object first, and the angles and distance are set
    // afterwards, so that they have the last word.
    if (hub) hub->ESCameraMove(w.findWithTag(tag));
    if (qe::GameObject* c = w.find("Camera/RTSCamera"))
        if (auto* cam = c->get<cameraControllerManager>()) {
            // The turn is relative to the camera's starting angle, while the pitch is absolute
            // unless `keepY` holds the starting one. The village view is therefore `ini_x` + 80 at
            // 23.5, and the farm view is the starting view.
            cam->x = cam->ini_x + dx;
            cam->y = keepY ? cam->ini_y : y;
        }
    g.camera_distance = distance;
    if (hub) {
        show(hub->selectAnimalCard, false);
        show(hub->buildInforPop, false);
    }
}

// The charge of one frame; false when the rest of the frame is to be skipped.
template <class C>
bool charge(C& c, int& value, bool running) {
    globalData& g = globalData::Instance();
    if (!running) {
        // `f_Time` is the charging clock and `f_time`, with a small t, the clock of the round.
        // They are separate fields and must not be mixed up.
        c.f_Time += c.world().time().deltaTime;
        if (c.f_Time > 1) {
            c.f_Time = 0;
            if (value < C::kFullCharge) ++value;
        }
    }
    // The cast keeps this from being an integer division, which would show an empty bar until the
    // charge is full.
    setFill(c.barImage, static_cast<float>(value) / C::kFullCharge);
    // `effectFlag` lets the button light and sound once per charge; end clears it again.
    if (value >= C::kFullCharge && !c.effectFlag) {
        if (qe::Button* b = c.burnningBtn.get()) b->interactable = true;
        setFill(c.barImage, 1);
        show(c.selectImage, true);
        playSE(static_cast<int>(Sfx::TapChallengeReady));
        c.effectFlag = true;
        // During another play the button is armed but the glow is left out. As the flag is already
        // set, the glow does not follow later for this charge.
        if (inPlay(g)) return false;
        show(c.burnningCanEffect, true);
        c.invoke("CanEffectOff", C::kReadyEffectSeconds);
    }
    return true;
}

template <class C>
void countdown(C& c, int taps) {
    // Does nothing outside a round. Inside one, it takes a second off each time the clock passes
    // 1.
    if (!c.isClickStart) return;
    c.f_time += c.world().time().deltaTime;
    if (c.f_time > 1) {
        c.f_time = 0;
        --c.remainTime;
        setText(c.remainTimeText, fmt::format("{:02}", c.remainTime));
    }
    if (c.remainTime <= 0) {
        c.remainTime = 0;
        // Dropped before OnResult is called, so a round gives its result once.
        c.isClickStart = false;
        setText(c.remainTimeText, "00");
        c.OnResult();
    }
    setText(c.clickCount, std::to_string(taps));
}

template <class C>
void begin(C& c) {
    show(c.burnningPop, true);
    // The round's clock is not zeroed here; end has done that for the round before.
    c.remainTime = C::kSeconds;
    setText(c.remainTimeText, fmt::format("{:02}", c.remainTime));
    // Lets countdown start with the next Update, so the time and its label are set first.
    c.isClickStart = true;
    setText(c.maxText, "/" + std::to_string(c.goalCount));
    if (AudioPooling* audio = AudioPooling::Instance()) audio->PlayVoice(VoiceIndex::TapChallenge);
}

template <class C>
void disarm(C& c) {
    // Blocks a second start during the round. The charge itself lies in globalData, and the caller
    // zeroes it.
    if (qe::Button* b = c.burnningBtn.get()) b->interactable = false;
    setFill(c.barImage, 0);
    show(c.selectImage, false);
}

template <class C>
void showResultFrame(C& c, int taps) {
    if (AudioPooling* audio = AudioPooling::Instance()) audio->StopVoice();
    show(c.burnningResult, true);
    // The number to reach is cut toward zero just as in the animal challenge's pass test, so the
    // figure shown is the figure that passes.
    int g = c.goalCount;
    setText(c.goalCountText,
            fmt::format("{} / {}", static_cast<int>(static_cast<float>(g) * C::kSuccessShare), g));
    setText(c.resultCountText, fmt::format("{} / {}", taps, g));
}

template <class C>
void end(C& c, int& value) {
    // Makes the component ready for a new charge. The running flag is left to the caller, since
    // each challenge has its own.
    c.f_time = 0;
    c.isClickStart = false;
    show(c.burnningPop, false);
    show(c.burnningResult, false);
    show(c.selectImage, false);
    c.effectFlag = false;
    value = 0;
}

}  // namespace

// ---- The animal challenge

void burnningManager::Update() {
    globalData& g = globalData::Instance();
    if (!g.isCompletedData) return;
    // A false result skips the countdown for this one frame.
    if (!charge(*this, g.burnningBtnValue, g.isBurnningTime)) return;
    countdown(*this, g.burnningClickCount);
}

void burnningManager::CanEffectOff() {
    show(burnningCanEffect, false);
}

void burnningManager::On_Click_StartBurnning() {
    globalData& g = globalData::Instance();
    // Refused while another play or a gacha runs, before anything has been changed.
    if (inPlay(g) || g.isGacha) return;
    disarm(*this);
    MenuManager* menu = screen(world());
    clearTheField(world(), menu);
    g.isPopMenu = false;
    aimCamera(world(), "farm", 0, 0, true, kFarmCameraDistance);
    g.burnningBtnValue = 0;
    // The controller of the field gets the goal and sets up the round there. It is called before
    // the icon below is read from `burnningType`.
    if (qe::GameObject* m = world().find("mainManager"))
        if (auto* field = m->get<mainC>()) field->On_Click_BurnningTime(goalCount);
    showIcon(icon, g.burnningType);
    begin(*this);
}

// Judges the round, pays faith and acorns, and fills the result panel. The panel stays until
// On_Click_EndBurnning closes it.
void burnningManager::OnResult() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    int n = g.burnningClickCount;
    if (qe::GameObject* m = world().find("mainManager"))
        if (auto* field = m->get<mainC>()) field->On_Click_DeleteAnimal();
    showResultFrame(*this, n);
    showIcon(resultIcon, g.burnningType);
    // Perfect means exactly the goal here, whereas the herb challenge accepts the goal or more.
    bool perfect = n == goalCount;
    // The share is cut toward zero: were it 0.5, a goal of 25 would pass from 12 taps and fail at
    // 11.
    if (!perfect && n < static_cast<int>(static_cast<float>(goalCount) * kSuccessShare)) {
        playSE(static_cast<int>(Sfx::Loss));
        show(successMark, false);
        show(perfectMark, false);
        show(failMark, true);
        // Nothing is paid: the labels of an earlier run's payment must not stand.
        setText(resultCount, "0");
        setText(resultAcorn, "0");
        setText(homeLvText, std::to_string(g.homeLv));
        return;
    }
    playSE(static_cast<int>(Sfx::Win));
    show(successMark, true);
    show(perfectMark, perfect);
    show(failMark, false);
    if (perfect && data) {
        // Walks a copy, so the loop stays valid even if UpdateData_Animal changes the list. Every
        // owned animal of the round's species gets the bonus, and `unum` tells them apart.
        for (const DataManager::MyAnimal& a : std::vector<DataManager::MyAnimal>(data->user.myAnimals)) {
            if (a.id != g.burnningType) continue;
            data->UpdateData_Animal(a.unum, a.faithExp + kFaithBonus, kKeep, a.type, 0, 0, kKeep, kKeep, 0,
                                    static_cast<float>(kKeep), 0, 0, 0, a.lastPosition);
        }
        // The animals on the field carry their faith with them and write it back
        // after their next meal; they must carry the bonus too.
        if (animalListManager* list = animalListManager::Instance())
            for (const qe::ObjRef& o : list->fieldAnimalObj)
                if (qe::GameObject* animal = o.get())
                    if (auto* m = animal->get<moveManager>(); m && m->animal_id == g.burnningType)
                        m->faithExp += kFaithBonus;
    }
    // One acorn per tap and home level: 40 taps at level 7 pay 280. The product is formed in 64
    // bits.
    long long acorns = static_cast<long long>(n) * g.homeLv;
    g.acornCount += static_cast<double>(acorns);
    if (data) data->UpdateData_rewardAmount(static_cast<int>(acorns), 0, 0);
    setText(resultCount, std::to_string(n));
    setText(resultAcorn, grouped(acorns));
    setText(homeLvText, std::to_string(g.homeLv));
}

void burnningManager::On_Click_EndBurnning() {
    globalData& g = globalData::Instance();
    end(*this, g.burnningBtnValue);
    // The flag stays up while the result shows, which holds back charging, the lake box and the
    // herb sale until the player closes it.
    g.isBurnningTime = false;
}

// ---- The herb challenge

void burrnningHerbManager::Update() {
    globalData& g = globalData::Instance();
    const DataManager* data = DataManager::Instance();
    // Until the village is open the herb challenge neither charges nor counts down.
    if (!g.isCompletedData || !data || data->user.openIndian == 0) return;
    if (!charge(*this, g.burnningBtnValue_herb, g.isBurnningTime_herb)) return;
    countdown(*this, g.burnningClickCount_herb);
}

void burrnningHerbManager::CanEffectOff() {
    show(burnningCanEffect, false);
}

void burrnningHerbManager::On_Click_StartBurnning_herb() {
    globalData& g = globalData::Instance();
    if (inPlay(g) || g.isGacha) return;
    g.burnningClickCount_herb = 0;
    // Raised early, so the herb site stops growing stock and hides its sale offer from its next
    // Update on.
    g.isBurnningTime_herb = true;
    g.isPopMenu = true;
    disarm(*this);
    MenuManager* menu = screen(world());
    if (menu && !menu->isMainCam) named::call(menu, "On_Click_ChangeCamera");
    // Collects the herbs waiting in the basket before the round begins. The herb branch of
    // On_Click_Get does not test the running flag, so the flag raised above does not block it; a
    // basket below its threshold is left alone.
    if (menu) named::call(named::component(menu->indianBuild.get(), "farmManager"), "On_Click_Get");
    clearTheField(world(), menu);
    aimCamera(world(), "buildIndian", kVillageCameraTurn, kVillageCameraPitch, false, kVillageCameraDistance);
    g.burnningBtnValue_herb = 0;
    begin(*this);
}

// This round cannot be lost, so the success mark always shows; the goal decides only whether the
// herbs are doubled.
void burrnningHerbManager::OnResult() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    int n = g.burnningClickCount_herb;
    showResultFrame(*this, n);
    // Every tap is a herb: the round's goal is the count that doubles them, not a share to reach.
    setText(goalCountText, std::to_string(goalCount));
    playSE(static_cast<int>(Sfx::Win));
    show(successMark, true);
    show(failMark, false);
    bool perfect = n >= goalCount;
    // With a goal of 100, 99 taps give 99 herbs and 100 taps give 200.
    int herbs = perfect ? 2 * n : n;
    show(perfectMark, perfect);
    g.drugCount += herbs;
    if (data) data->UpdateData_farmAmount(0, 0, 0, herbs);
    setText(resultCount, std::to_string(n));
    setText(resultAcorn, perfect ? bigNumber(herbs) : grouped(herbs));
    // Doubling adds as many herbs as there were taps, so the bonus is the tap count. Otherwise an
    // empty text clears the bonus of an earlier round.
    setText(bonusText, perfect ? "+ " + bigNumber(n) : std::string());
}

void burrnningHerbManager::On_Click_EndBurnning() {
    globalData& g = globalData::Instance();
    end(*this, g.burnningBtnValue_herb);
    g.isBurnningTime_herb = false;
    // Undoes what the start handler set; the animal challenge does not raise this flag, so its end
    // handler leaves it alone.
    g.isPopMenu = false;
}

// ---- Fields and handlers

namespace {
// Registers what both challenges share, so a field added here must exist under the same name in
// both classes. CanEffectOff has to stay registered, because charge invokes it by name.
template <class C>
void describeChallenge(qe::TypeBuilder<C>& t) {
    t.field("goalCount", &C::goalCount)
        .field("remainTime", &C::remainTime)
        .field("isClickStart", &C::isClickStart)
        .field("f_time", &C::f_time)
        .field("f_Time", &C::f_Time)
        .field("effectFlag", &C::effectFlag)
        .field("burnningBtn", &C::burnningBtn)
        .field("barImage", &C::barImage)
        .field("selectImage", &C::selectImage)
        .field("burnningCanEffect", &C::burnningCanEffect)
        .field("burnningPop", &C::burnningPop)
        .field("clickCount", &C::clickCount)
        .field("remainTimeText", &C::remainTimeText)
        .field("maxText", &C::maxText)
        .field("burnningResult", &C::burnningResult)
        .field("goalCountText", &C::goalCountText)
        .field("resultCountText", &C::resultCountText)
        .field("resultCount", &C::resultCount)
        .field("resultAcorn", &C::resultAcorn)
        .field("successMark", &C::successMark)
        .field("failMark", &C::failMark)
        .field("perfectMark", &C::perfectMark)
        .handler("OnResult", &C::OnResult)
        .handler("CanEffectOff", &C::CanEffectOff)
        .handler("On_Click_EndBurnning", &C::On_Click_EndBurnning);
}
}  // namespace

void burnningManager::describe(qe::TypeBuilder<burnningManager>& t) {
    describeChallenge(t);
    // The start handlers are registered per class, since their names differ.
    t.field("icon", &burnningManager::icon)
        .field("resultIcon", &burnningManager::resultIcon)
        .field("homeLvText", &burnningManager::homeLvText)
        .handler("On_Click_StartBurnning", &burnningManager::On_Click_StartBurnning);
}
QE_COMPONENT(burnningManager);

void burrnningHerbManager::describe(qe::TypeBuilder<burrnningHerbManager>& t) {
    describeChallenge(t);
    t.field("bonusText", &burrnningHerbManager::bonusText)
        .handler("On_Click_StartBurnning_herb", &burrnningHerbManager::On_Click_StartBurnning_herb);
}
QE_COMPONENT(burrnningHerbManager);
