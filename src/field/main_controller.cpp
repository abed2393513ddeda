#include "field/main_controller.h"

#include "platform/core/log.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

void mainC::Start() {
    globalData& g = globalData::Instance();
    if (qe::Image* img = fadeImage.get()) img->gameObject().setActive(true);
    g.tapSoundIndex = prefInt(prefKey::kTapSound, 1);
    g.currentBgm = prefInt(prefKey::kBgm, 1);
    if (AudioPooling* audio = AudioPooling::Instance()) audio->PlayBGM(g.currentBgm);
    amountofInFiled = 0;
    startRoutine(startG());  // runs up to its first wait: the save is loaded before the fade starts
    startRoutine(FadeImage(true));
    startRoutine(islandNews());
    bLogin = false;
    LoginGPGS();
}

qe::Routine mainC::startG() {
    globalData& g = globalData::Instance();
    DataManager* data = DataManager::Instance();
    data->init_dataManager();
    hookNewAnimals();
    if (g.isSimpleTutorial)
        if (qe::GameObject* s = simpleTutorial.get()) s->setActive(true);
    if (g.isTutorial) {
        // The pop-up holds touches away from the field; with none to show nothing is held.
        if (qe::GameObject* t = tutorialPop.get()) {
            t->setActive(true);
            g.isPopMenu = true;
        } else {
            // Nor does a missing pop-up leave the first friend waiting for a notice that never comes.
            g.isTutorialAnimalAppear = false;
        }
    }
    myLevel = data->user.myLevel;
    qe::log::info("My Level : {}", myLevel);
    co_await qe::seconds(1);
    qe::log::error(">>>>>>>>>>>>>>>>>>>>>>>wait start<<<<<<<<<<<<<<<<<<<<<<");
    co_await qe::until([&g] { return !g.isTutorialAnimalAppear; });
    qe::log::error(">>>>>>>>>>>>>>>>>>>>>>>wait end<<<<<<<<<<<<<<<<<<<<<<");
    data->Update_HeartUnit();
    if (data->user.myAnimals.empty()) {
        qe::log::error("DataManager.Instance.user.myAnimals.Count == 0");
        NewSetAnimalPosition(-1);
        co_return;
    }
    // The first animals in list order that are not penned fill the field; the rest wait in the pen.
    // Copies, as placing rewrites the records.
    const std::vector<save::MyAnimal> saved = data->user.myAnimals;
    for (const save::MyAnimal& a : saved) {
        if (g.totalFieldCount < maxFieldAmount)
            SetAnimalPosition(a.unum, a.id, a.type);
        else if (a.fieldInCount != -1)
            data->UpdateData_Animal_LastTime(a.unum, a.lastTime, -1);
    }
}

qe::Routine mainC::FadeImage(bool fadeAway) {
    float alpha = fadeAway ? 1.0f : 0.0f;
    for (;;) {
        qe::Image* img = fadeImage.get();
        if (!img) co_return;
        if (fadeAway ? alpha < 0 : alpha > 1) {
            img->gameObject().setActive(false);
            co_return;
        }
        img->color = qe::Color{1, 1, 1, alpha};
        co_await qe::nextFrame();
        alpha += fadeAway ? -world().time().deltaTime : world().time().deltaTime;
    }
}

void mainC::LoginGPGS() {
    // There are no game services to sign in to on this platform: the answer is a refusal.
    if (bLogin) return;
    LoginCallbackGPGS(false);
}

void mainC::LoginCallbackGPGS(bool result) {
    bLogin = result;
    qe::log::error("result{}", result ? "True" : "False");
}

void mainC::describe(qe::TypeBuilder<mainC>& t) {
    t.field("animalObj", &mainC::animalObj)
        .field("animalPreviewObj", &mainC::animalPreviewObj)
        .field("initPos_1", &mainC::initPos_1)
        .field("burnningPos_1", &mainC::burnningPos_1)
        .field("burnningDir", &mainC::burnningDir)
        .field("parentObj", &mainC::parentObj)
        .field("startGO", &mainC::startGO)
        .field("noticeButton", &mainC::noticeButton)
        .field("amountofInFiled", &mainC::amountofInFiled)
        .field("myLevel", &mainC::myLevel)
        .field("tutorialPop", &mainC::tutorialPop)
        .field("simpleTutorial", &mainC::simpleTutorial)
        .field("fadeImage", &mainC::fadeImage)
        .field("bLogin", &mainC::bLogin)
        .handler("SetAnimalPosition", &mainC::SetAnimalPosition)
        .handler("NewSetAnimalPosition", &mainC::NewSetAnimalPosition)
        .handler("SetAnimalPosition_Return", &mainC::SetAnimalPosition_Return)
        .handler("On_Click_NormalBuy", &mainC::On_Click_NormalBuy)
        .handler("OnBuyAnimal", &mainC::OnBuyAnimal)
        .handler("On_Click_BuyAnimal", &mainC::On_Click_BuyAnimal)
        .handler("On_Click_BuyAnimal_juwel", &mainC::On_Click_BuyAnimal_juwel)
        .handler("On_Click_BurnningTime", &mainC::On_Click_BurnningTime)
        .handler("On_Click_DeleteAnimal", &mainC::On_Click_DeleteAnimal)
        .handler("On_Click_SkipSimpleTutorial", &mainC::On_Click_SkipSimpleTutorial)
        .handler("On_Notice_Click", &mainC::On_Notice_Click);
}
QE_COMPONENT(mainC);
