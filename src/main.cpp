// Quenlory: opens the window on the title and runs until it is closed.
#include <cstdio>

#include "game.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/render/gl_context.h"
#include "platform/services/paths.h"
#include "platform/ui/text/font_system.h"

int main() {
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
