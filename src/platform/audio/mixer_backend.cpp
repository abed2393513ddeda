#include "platform/audio/backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace qe::audio {
namespace {

// Small enough to keep taps responsive, large enough for a software renderer's frame hiccups.
constexpr int kMixBufferFrames = 1024;
constexpr int kStereo = 2;

class MixerBackend final : public Backend {
  public:
    MixerBackend() { Mix_AllocateChannels(kMaxSources); }
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* chunk : chunks_) {
            if (chunk) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    BackendKind kind() const override { return BackendKind::Mixer; }

    void load(int clip, const std::filesystem::path& file) override {
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) throw std::runtime_error(file.string() + ": " + Mix_GetError());
        if (chunks_.size() <= static_cast<std::size_t>(clip)) chunks_.resize(clip + 1, nullptr);
        chunks_[clip] = chunk;
    }

    void play(int source, int clip, bool loop, float gain) override {
        setGain(source, gain);
        // Looping a whole chunk in the mixer is sample exact, so a seamless file loops without a click.
        Mix_PlayChannel(source, chunks_.at(clip), loop ? -1 : 0);
    }

    void stop(int source) override { Mix_HaltChannel(source); }

    void setGain(int source, float gain) override {
        Mix_Volume(source, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    }

    std::optional<bool> playing(int source) const override { return Mix_Playing(source) != 0; }

  private:
    std::vector<Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<Backend> openMixerBackend(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kStereo, kMixBufferFrames) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    return std::make_unique<MixerBackend>();
}

}  // namespace qe::audio
