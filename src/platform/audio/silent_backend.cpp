/*
 * Accepts each call and drops it, so callers need no special case when there is no sound;
 * playing() answers nullopt, which says neither playing nor finished.
 */
#include "platform/audio/backend.h"

namespace qe::audio {
namespace {

class SilentBackend final : public Backend {
  public:
    BackendKind kind() const override { return BackendKind::Silent; }
    void load(int, const std::filesystem::path&) override {}
    void play(int, int, bool, float) override {}
    void stop(int) override {}
    void setGain(int, float) override {}
    std::optional<bool> playing(int) const override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<Backend> makeSilentBackend() {
    return std::make_unique<SilentBackend>();
}

}  // namespace qe::audio
