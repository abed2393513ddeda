#include "game.h"

#include "platform/core/log.h"
#include "platform/services/paths.h"
#include "platform/ui/widgets.h"
#include "state/audio_pooling.h"
#include "state/global_data.h"
#include "state/text_manager.h"
#include "state/title_script.h"

namespace quenlory {

std::unique_ptr<qe::Engine> makeEngine(const qe::EngineOptions& options) {
    if (!options.language.empty()) qe::setLanguageOverride(options.language);
    auto engine = std::make_unique<qe::Engine>(options);
    globalData::Instance().sysLang = engine->language();
    qe::setTextLookup([](const std::string& key) {
        textManager* texts = textManager::Instance();
        return texts ? texts->GetMessage(key) : std::string();
    });
    engine->ui().hooks().playSound = [](int effect) {
        if (AudioPooling* audio = AudioPooling::Instance()) audio->PlaySE(effect);
    };
    return engine;
}

void openTitle(qe::Engine& engine) {
    AutoLoadTitleScene::AutoLoad();
    engine.world().loadScene(titleScript::kTitleScene);
}

}  // namespace quenlory
