// Quenlory: opens the window on the title and runs until it is closed.
#include <cstdio>

#include "game.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/render/gl_context.h"
#include "platform/services/paths.h"
#include "platform/ui/text/font_system.h"

namespace {
constexpr int kAlreadyRunning = 5;
}

int main() {
    // Before anything touches the data folder: a second copy leaves it alone.
    qe::DataLock lock;
    if (!quenlory::openSaveStore(lock)) {
        std::fprintf(stderr, "Quenlory is already running with the data in %s\n", qe::dataFolder().c_str());
        return kAlreadyRunning;
    }
    qe::log::open(qe::dataFolder().string());
    try {
        qe::EngineOptions options;
        options.window = true;
        auto engine = quenlory::makeEngine(options);
        quenlory::openTitle(*engine);
        return engine->run();
    } catch (const qe::DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        qe::log::error("{}", e.what());
        return 2;
    } catch (const qe::gfx::GlUnavailable& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    } catch (const qe::text::FontError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    }
}
