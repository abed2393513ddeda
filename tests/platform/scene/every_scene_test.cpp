// Loads every scene and template of the game, so wiring mistakes fail here
// and not in play.
#include <gtest/gtest.h>

#include "platform/scene/scene_files.h"
#include "platform/services/engine.h"
#include "platform/services/paths.h"

TEST(EveryScene, LoadsWithoutADataError) {
    qe::Engine engine(qe::EngineOptions{});
    qe::SceneFiles& files = engine.scenes();
    for (const std::string& t : files.templateNames()) {
        SCOPED_TRACE("template " + t);
        qe::World& w = engine.world();
        w.createScene("check-" + t);
        w.setActiveScene("check-" + t);
        EXPECT_NO_THROW(files.instantiateTemplate(w, t, nullptr));
    }
    for (const std::string& s : files.sceneNames()) {
        SCOPED_TRACE("scene " + s);
        EXPECT_NO_THROW(engine.world().loadScene(s));
    }
}
