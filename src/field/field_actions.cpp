// The field controller's smaller actions: the copies of the acorn tap
// challenge, the skip of the simple tutorial, the notice button with the
// island's news and the intro camera routine.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "field/challenge_previews.h"
#include "field/event_script.h"
#include "field/main_controller.h"
#include "platform/core/random.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {
constexpr int kHighestPreviewSpecies = 20;  // the challenge draws from the normal species up to here
constexpr float kSkipCameraDistance = 6;
constexpr float kIntroDistance = 10, kFarmDistance = 20;
constexpr float kNewsAfter = 3;  // seconds of a free field before the news comes up
constexpr std::array<const char*, 3> kNewsTips{"UI_News_Tip1", "UI_News_Tip2", "UI_News_Tip3"};
}  // namespace

void mainC::On_Click_BurnningTime(int amount) {
    globalData& g = globalData::Instance();
    if (g.isBurnningTime) return;
    int top = std::min(g.currentMaxIndex, kHighestPreviewSpecies);
    indexA = world().random().range(0, top + 1);
    g.burnningType = indexA;
    g.burnningClickCount = 0;
    g.isBurnningTime = true;
    if (qe::GameObject* spot = burnningPos_1.get()) animal_pos = spot->position();
    qe::GameObject* templ = indexA < static_cast<int>(animalPreviewObj.size())
                                ? animalPreviewObj[static_cast<size_t>(indexA)].get()
                                : nullptr;
    if (!templ) return;
    for (int i = 0; i < amount; ++i) {
        qe::GameObject* copy = world().instantiate(*templ, burnningDir.get());
        copy->setPosition(animal_pos);
        copy->setRotation(qe::Quat(1, 0, 0, 0));
        copy->setActive(true);
    }
}

void mainC::On_Click_DeleteAnimal() {
    qe::GameObject* dir = burnningDir.get();
    if (!dir) return;
    for (size_t i = 0; i < dir->childCount(); ++i)
        if (qe::GameObject* c = dir->child(i)) world().destroy(c);
}

void mainC::On_Click_SkipSimpleTutorial() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    g.isSimpleTutorial = false;
    g.currentQuestId = 1;
    if (data) data->UpdateData_userQuest(g.currentQuestId);
    if (qe::GameObject* s = simpleTutorial.get()) s->setActive(false);
    if (data) data->Update_HeartUnit();
    if (qe::GameObject* screen = world().find("Canvas/script"))
        if (MenuManager* menu = screen->get<MenuManager>())
            if (qe::GameObject* pop = menu->loginBonusPop.get()) pop->setActive(true);
    if (EventScript* hub = EventScript::Find()) hub->ESCameraMove(g.tutorialAnimal.get());
    g.camera_distance = kSkipCameraDistance;
}

void mainC::On_Notice_Click() {
    globalData::Instance().isNotice = true;
    if (qe::GameObject* b = noticeButton.get()) b->setActive(false);
}

const char* mainC::newsKey(qe::WallTime day) {
    const auto days = std::chrono::floor<std::chrono::days>(day.time_since_epoch()).count();
    return kNewsTips[static_cast<size_t>(days % static_cast<long long>(kNewsTips.size()))];
}

qe::Routine mainC::islandNews() {
    const globalData& g = globalData::Instance();
    auto free = [&g] { return g.isCompletedData && !g.isTutorial && !g.isSimpleTutorial; };
    co_await qe::until(free);
    co_await qe::seconds(kNewsAfter);
    co_await qe::until(free);  // a tutorial may have begun in the meantime
    qe::GameObject* news = noticeButton.get();
    if (!news || g.isNotice) co_return;
    if (qe::GameObject* line = news->child("text"))
        if (auto* label = line->get<qe::Label>()) {
            const textManager* texts = textManager::Instance();
            const char* key = newsKey(qe::deviceNow());
            label->setText(texts ? texts->GetMessage(key) : std::string(key));
        }
    // The plain press sound, as the scene's buttons make it.
    if (auto* button = news->get<qe::Button>())
        button->bind("AudioPooling.On_Click_Sound_Button", nullptr, [] {
            if (AudioPooling* audio = AudioPooling::Instance()) audio->On_Click_Sound_Button();
        });
    // It stands back while a panel, a play or a challenge holds the screen, and
    // comes again after, until it is tapped away.
    auto clear = [&g] {
        return !g.isPopMenu && !g.isPopMenuForClick && !g.isRace && !g.isTotalRace && !g.isBattle &&
               !g.isHideSeek && !g.isBurnningTime && !g.isBurnningTime_herb && !g.isTutorial &&
               !g.isSimpleTutorial;
    };
    while (!g.isNotice) {
        if (qe::GameObject* card = noticeButton.get()) card->setActive(clear());
        co_await qe::until([&g, &clear, wasClear = clear()] { return g.isNotice || clear() != wasClear; });
    }
}

qe::Routine mainC::ActionCam() {
    globalData& g = globalData::Instance();
    g.C_targetObj = startGO;
    g.camera_distance = kIntroDistance;
    if (qe::GameObject* start = g.C_targetObj.get()) start->setActive(false);
    co_await qe::seconds(1);
    if (qe::GameObject* start = g.C_targetObj.get()) start->setActive(true);
    co_await qe::seconds(3);
    g.isNotice = false;
    g.C_targetObj = world().findWithTag("farm");
    g.camera_distance = kFarmDistance;
}

void burnningPreview::Start() {
    qe::Random& r = world().random();
    from_ = gameObject().position();
    float angle = r.range(0.0f, 6.2831853f);
    float distance = radius * std::sqrt(r.value());  // even over the disc
    to_ = from_ + qe::Vec3(std::cos(angle) * distance, 0, std::sin(angle) * distance);
    t_ = 0;
}

void burnningPreview::Update() {
    if (t_ < 0 || t_ > hopSeconds) return;
    t_ += world().time().deltaTime;
    float u = std::min(t_ / hopSeconds, 1.0f);
    qe::Vec3 p = from_ + (to_ - from_) * u;
    p.y += hopHeight * 4 * u * (1 - u);
    gameObject().setPosition(p);
}

void burnningPreview::describe(qe::TypeBuilder<burnningPreview>& t) {
    t.field("radius", &burnningPreview::radius)
        .field("hopSeconds", &burnningPreview::hopSeconds)
        .field("hopHeight", &burnningPreview::hopHeight);
}
QE_COMPONENT(burnningPreview);
