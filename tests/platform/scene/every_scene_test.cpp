// Loads every scene and template of the game, so wiring mistakes fail here
// and not in play.
#include <gtest/gtest.h>

#include <set>

#include "platform/scene/scene_files.h"
#include "platform/services/engine.h"
#include "platform/services/paths.h"

// Loading the whole game through one engine means that scenes must also load beside those already
// there. SCOPED_TRACE adds the name to a failure, and EXPECT_NO_THROW lets the loop go on, so one
// run lists all that fail.
TEST(EveryScene, LoadsWithoutADataError) {
    qe::Engine engine(qe::EngineOptions{});
    qe::SceneFiles& files = engine.scenes();
    for (const std::string& t : files.templateNames()) {
        SCOPED_TRACE("template " + t);
        qe::World& w = engine.world();
        // With no parent given, the template needs an active scene to stand in, so each gets one
        // of its own.
        w.createScene("check-" + t);
        w.setActiveScene("check-" + t);
        EXPECT_NO_THROW(files.instantiateTemplate(w, t, nullptr));
    }
    for (const std::string& s : files.sceneNames()) {
        SCOPED_TRACE("scene " + s);
        EXPECT_NO_THROW(engine.world().loadScene(s));
    }
}

#include "state/text_manager.h"

TEST(EveryScene, EveryTextKeyALabelNamesIsInTheTextTable) {
    MessageList table = MessageList::load("messages");
    std::set<std::string> keys;
    for (const auto& sheet : table.sheets)
        for (const auto& row : sheet.list) {
            keys.insert(row.key);
            EXPECT_FALSE(row.en.empty() || row.ko.empty() || row.jp.empty())
                << row.key << " lacks a language";
        }
    qe::Engine engine(qe::EngineOptions{});
    // Everything is put into one world first, so the single walk over allComponents below meets
    // labels from scenes and templates alike.
    for (const std::string& s : engine.scenes().sceneNames()) engine.world().loadScene(s);
    for (const std::string& t : engine.scenes().templateNames()) {
        engine.world().createScene("keys-" + t);
        engine.world().setActiveScene("keys-" + t);
        engine.scenes().instantiateTemplate(engine.world(), t, nullptr);
    }
    for (qe::Component* c : engine.world().allComponents()) {
        auto* l = dynamic_cast<qe::Label*>(c);
        // Components of other types cast to null. A label without a key is passed over, as it
        // names nothing to look up.
        if (!l || l->key.empty()) continue;
        EXPECT_TRUE(keys.count(l->key)) << l->gameObject().path() << " names the unknown text key " << l->key;
    }
}
