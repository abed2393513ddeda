/*
 * Takes the program from its save data to the title scene. openSaveStore opens the preferences
 * under a lock, makeEngine builds the engine and ties it to the shared stores, texts and sounds,
 * and openTitle loads the title in that engine. The callbacks look up the shared objects when they
 * run, not when they are set.
 */
#include "game.h"

#include "platform/core/log.h"
#include "platform/services/alerts.h"
#include "platform/services/cloud_store.h"
#include "platform/services/paths.h"
#include "platform/services/pref_store.h"
#include "platform/ui/widgets.h"
#include "state/audio_pooling.h"
#include "state/global_data.h"
#include "state/text_manager.h"
#include "state/title_script.h"

namespace quenlory {

bool openSaveStore(qe::DataLock& lock) {
    // The lock comes first, so a false return leaves the store unopened and its error handler
    // unset.
    if (!lock.acquire(qe::dataFolder())) return false;
    qe::PrefStore& store = qe::PrefStore::shared();
    store.open(qe::dataFolder() / qe::PrefStore::kFileName);
    store.onWriteError = [](const std::string& reason) {
        qe::log::error("cannot save: {}", reason);
        qe::showAlert("Cannot save",
                      "The game cannot write to the disk (" + reason +
                          "). Your earlier save is safe, and saving will go on trying.",
                      {"OK"});
    };
    return true;
}

std::unique_ptr<qe::Engine> makeEngine(const qe::EngineOptions& options) {
    // Set before the engine is built, because the engine's language is copied into sysLang right
    // after.
    if (!options.language.empty()) qe::setLanguageOverride(options.language);
    auto engine = std::make_unique<qe::Engine>(options);
    globalData::Instance().sysLang = engine->language();
    qe::setTextLookup([](const std::string& key) {
        // Fetched on each call, since there may be no text manager at that moment; a key then
        // gives an empty string.
        textManager* texts = textManager::Instance();
        return texts ? texts->GetMessage(key) : std::string();
    });
    engine->ui().hooks().playSound = [](int effect) {
        if (AudioPooling* audio = AudioPooling::Instance()) audio->PlaySE(effect);
    };
    // The store writes at frame ends, and everything still in memory on every orderly exit.
    qe::connectPrefStore(engine->world(), qe::PrefStore::shared());
    // The cloud store's answers come back at frame ends too; a new engine starts it afresh.
    qe::CloudStore::shared().close();
    qe::connectCloudStore(engine->world(), qe::CloudStore::shared());
    engine->onExit = [] { qe::PrefStore::shared().flushNow(); };
    engine->onBackground = [](bool background) {
        // A system may end a program in the background without an orderly exit, so onExit alone
        // would not be enough.
        if (background) qe::PrefStore::shared().flushNow();
    };
    return engine;
}

void openTitle(qe::Engine& engine) {
    AutoLoadTitleScene::AutoLoad();
    engine.world().loadScene(titleScript::kTitleScene);
}

}  // namespace quenlory
