/*
 * Passes requests for links, quitting and screen sleep on to SDL or the running engine, and
 * records links for takeOpenedUrls.
 */
#include "platform/services/application.h"

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/services/engine.h"

namespace qe {

namespace {
std::vector<std::string> gOpened;
bool gQuit = false;
}  // namespace

void openUrl(const std::string& url) {
    gOpened.push_back(url);
    log::info("open link {}", url);
    Engine* e = Engine::current();
    // SDL is asked only when there is a window; it returns 0 on success.
    if (e && e->options().window && SDL_OpenURL(url.c_str()) != 0) log::warning("cannot open {}", url);
}

std::vector<std::string> takeOpenedUrls() {
    return std::exchange(gOpened, {});
}

void quitApplication() {
    // Kept for when no engine is running; otherwise the engine's own flag answers quitRequested.
    gQuit = true;
    if (Engine* e = Engine::current()) e->requestQuit();
}

// A quit belongs to the run that asked for it: a new engine starts without one.
bool quitRequested() {
    if (Engine* e = Engine::current()) return e->quitRequested();
    return gQuit;
}

void setScreenSleep(bool allowed) {
    Engine* e = Engine::current();
    if (!e || !e->options().window) return;
    // SDL's screen saver setting also governs sleep, so allowing sleep means enabling it.
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

}  // namespace qe
