// Sound output: clips loaded by name, played through a fixed pool of sources.
//
// Two backends sit behind one device. The mixer backend plays through the
// sound card; the silent backend plays nothing but keeps every source's
// playing state from the clip's length and the game clock, so a headless run
// sees the same "still playing?" answers as a real one. When no sound device
// can be opened the device says so once in the log and runs silent.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qe::audio {

enum class BackendKind { Mixer, Silent };

// Enough for one music source, 16 effect sources and 16 voice sources, with room to spare.
inline constexpr int kMaxSources = 48;
inline constexpr int kSampleRate = 44100;

struct ClipId {
    int index = -1;
    bool valid() const { return index >= 0; }
    bool operator==(const ClipId&) const = default;
};

class AudioDevice;

// A handle to one of the device's sources. Copies refer to the same source.
class Source {
  public:
    Source() = default;

    void setClip(ClipId clip);  // stops the source when the clip changes
    void clearClip();
    ClipId clip() const;
    void setLoop(bool loop);
    bool loop() const;
    void setVolume(float volume);  // clamped to 0..1
    float volume() const;
    void setMute(bool mute);
    bool mute() const;

    void play();  // from the start, also when already playing
    void stop();
    bool isPlaying() const;

    bool valid() const { return device_ != nullptr; }
    int index() const { return index_; }

  private:
    friend class AudioDevice;
    Source(AudioDevice* device, int index) : device_(device), index_(index) {}
    AudioDevice* device_ = nullptr;
    int index_ = -1;
};

class Backend;

class AudioDevice {
  public:
    // Clip names are looked up as NAME.wav, then NAME.ogg, in each folder in turn.
    AudioDevice(BackendKind wanted, std::vector<std::filesystem::path> clipFolders);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The backend in use: Silent when Mixer was wanted but no device opened.
    BackendKind backend() const;

    // Finds the clip once per name; throws std::runtime_error naming the file when it is missing or
    // its header unreadable. The sound itself is decoded when first played.
    ClipId loadClip(const std::string& name);
    std::optional<ClipId> findClip(const std::string& name) const;
    const std::string& clipName(ClipId clip) const;
    double clipSeconds(ClipId clip) const;

    // Throws std::length_error past kMaxSources.
    Source createSource();
    int sourceCount() const { return static_cast<int>(sources_.size()); }

    // Moves the game clock on; the silent backend ends sources by it. Long sounds that no
    // source plays any more are let go here, so a tune stopped and started again in one
    // frame is not decoded twice.
    void advance(double seconds);
    double clock() const { return clock_; }

    // Names of the clips started since the last call, oldest first.
    std::vector<std::string> takeStarted();
    // Bytes of decoded sound held now: clips played so far, less long ones no source plays.
    std::size_t decodedBytes() const;

  private:
    friend class Source;
    struct Clip {
        std::string name;
        std::filesystem::path path;
        double seconds = 0;
    };
    struct SourceState {
        ClipId clip;
        bool loop = false;
        float volume = 1;
        bool mute = false;
        bool playing = false;
        double startedAt = 0;
    };

    SourceState& state(int index) { return sources_.at(static_cast<std::size_t>(index)); }
    const SourceState& state(int index) const { return sources_.at(static_cast<std::size_t>(index)); }
    void applyGain(int index);
    void play(int index);
    void stop(int index);
    bool isPlaying(int index) const;

    std::vector<std::filesystem::path> folders_;
    std::unique_ptr<Backend> backend_;
    std::vector<Clip> clips_;
    std::vector<SourceState> sources_;
    std::vector<std::string> started_;
    double clock_ = 0;
};

// Length in seconds of a WAV or OGG file, read from its header; nullopt when it cannot be read.
std::optional<double> readClipSeconds(const std::filesystem::path& file);

}  // namespace qe::audio
