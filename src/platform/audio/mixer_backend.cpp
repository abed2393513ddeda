#include "platform/audio/backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/log.h"

namespace qe::audio {
namespace {

// Small enough to keep taps responsive, large enough for a software renderer's frame hiccups.
constexpr int kMixBufferFrames = 1024;
constexpr int kStereo = 2;
// Clips longer than this once decoded (music, the game modes' tunes: six seconds and more) are
// let go when no source plays them any more.
constexpr Uint32 kKeptBytes = 1u << 20;

// Clips are decoded when first played: a run hears a few of the tracks and effects, and a
// decoded track of music holds ten megabytes.
class MixerBackend final : public Backend {
  public:
    MixerBackend() { Mix_AllocateChannels(kMaxSources); }
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        for (Clip& c : clips_) release(c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    BackendKind kind() const override { return BackendKind::Mixer; }

    void load(int clip, const std::filesystem::path& file) override {
        if (clips_.size() <= static_cast<std::size_t>(clip))
            clips_.resize(static_cast<std::size_t>(clip) + 1);
        clips_[static_cast<std::size_t>(clip)].file = file;
    }

    void play(int source, int clip, bool loop, float gain) override {
        Mix_Chunk* chunk = decoded(clips_.at(static_cast<std::size_t>(clip)));
        givenClip(source) = chunk ? clip : -1;
        if (!chunk) {
            Mix_HaltChannel(source);
            return;
        }
        setGain(source, gain);
        // Looping a whole chunk in the mixer is sample exact, so a seamless file loops without a click.
        Mix_PlayChannel(source, chunk, loop ? -1 : 0);
    }

    void stop(int source) override {
        Mix_HaltChannel(source);
        givenClip(source) = -1;
    }

    void setGain(int source, float gain) override {
        Mix_Volume(source, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    }

    std::optional<bool> playing(int source) const override { return Mix_Playing(source) != 0; }

    // A long clip is decoded again when next wanted; a short one stays for the next tap.
    void letGoOfUnplayed() override {
        for (std::size_t i = 0; i < clips_.size(); ++i) {
            Clip& c = clips_[i];
            if (c.chunk && c.chunk->alen > kKeptBytes &&
                std::find(given_.begin(), given_.end(), static_cast<int>(i)) == given_.end())
                release(c);
        }
    }

    std::size_t decodedBytes() const override {
        std::size_t bytes = 0;
        for (const Clip& c : clips_)
            if (c.chunk) bytes += c.chunk->alen;
        return bytes;
    }

  private:
    struct Clip {
        std::filesystem::path file;
        Mix_Chunk* chunk = nullptr;
        bool broken = false;  // said once, then silent
    };

    Mix_Chunk* decoded(Clip& c) {
        if (c.chunk || c.broken) return c.chunk;
        c.chunk = Mix_LoadWAV(c.file.string().c_str());
        if (!c.chunk) {
            c.broken = true;
            qe::log::error("sound {} stays silent: {}", c.file.string(), Mix_GetError());
        }
        return c.chunk;
    }

    static void release(Clip& c) {
        if (c.chunk) Mix_FreeChunk(c.chunk);
        c.chunk = nullptr;
    }

    int& givenClip(int source) {
        if (given_.size() <= static_cast<std::size_t>(source))
            given_.resize(static_cast<std::size_t>(source) + 1, -1);
        return given_[static_cast<std::size_t>(source)];
    }

    std::vector<Clip> clips_;
    std::vector<int> given_;  // the clip each source was last given to play, -1 for none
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
