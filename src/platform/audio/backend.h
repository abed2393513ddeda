// What a backend must do; the device keeps everything else.
#pragma once

#include "platform/audio/audio.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qe::audio {

class Backend {
  public:
    virtual ~Backend() = default;
    virtual BackendKind kind() const = 0;
    // Makes the clip known; a backend may decode it only when it is first played.
    virtual void load(int clip, const std::filesystem::path& file) = 0;
    virtual void play(int source, int clip, bool loop, float gain) = 0;
    virtual void stop(int source) = 0;
    virtual void setGain(int source, float gain) = 0;
    // nullopt: the backend cannot tell, and the device judges by the game clock.
    virtual std::optional<bool> playing(int source) const = 0;
    virtual std::size_t decodedBytes() const { return 0; }
    // Once a frame: a backend may free decoded sounds that no source plays any more.
    virtual void letGoOfUnplayed() {}
};

std::unique_ptr<Backend> makeSilentBackend();
// nullptr with the reason in *error when no sound device opens.
std::unique_ptr<Backend> openMixerBackend(std::string* error);

}  // namespace qe::audio
