/*
 * Keeps the clip table, the state of each source and the game clock, and leaves the sound itself
 * to a backend. A Source is just a device pointer and an index: its calls change the device's
 * state, which passes on to the backend what it needs, so the device has to outlive its handles.
 * Clips and sources are only ever appended, so an index stays valid as long as the device lives.
 */
#include "platform/audio/audio.h"

#include "platform/core/log.h"
#include "platform/audio/backend.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace qe::audio {
namespace {

// Nobody may drain the record in a plain game run; keep only the recent past.
constexpr std::size_t kMaxStartedRecord = 256;

std::unique_ptr<Backend> openBackend(BackendKind wanted) {
    if (wanted == BackendKind::Silent) return makeSilentBackend();
    std::string error;
    if (auto mixer = openMixerBackend(&error)) return mixer;
    // Machines without a sound card are normal (servers, CI): say it once, then play silently.
    static std::once_flag said;
    // The flag is static, so the warning appears once per process, even if several devices fall
    // back.
    std::call_once(said, [&] { qe::log::warning("no sound device ({}); the game runs silent", error); });
    return makeSilentBackend();
}

}  // namespace

AudioDevice::AudioDevice(BackendKind wanted, std::vector<std::filesystem::path> clipFolders)
    : folders_(std::move(clipFolders)), backend_(openBackend(wanted)) {
    // createSource stops at kMaxSources, so the vector never reallocates after this and references
    // from state() stay valid.
    sources_.reserve(kMaxSources);
}

AudioDevice::~AudioDevice() = default;

BackendKind AudioDevice::backend() const {
    return backend_->kind();
}

// Folder order comes before extension: an .ogg in the first folder wins over a .wav in the second.
// The first file found settles it; if its header cannot be read, the search does not go on.
ClipId AudioDevice::loadClip(const std::string& name) {
    if (auto known = findClip(name)) return *known;
    for (const auto& folder : folders_) {
        for (const char* extension : {".wav", ".ogg"}) {
            std::filesystem::path file = folder / (name + extension);
            // With an error code, a folder that cannot be examined counts as not having the file
            // instead of throwing.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            std::optional<double> seconds = readClipSeconds(file);
            if (!seconds) throw std::runtime_error(file.string() + ": not a readable WAV or OGG file");
            int index = static_cast<int>(clips_.size());
            // The index is both the place in clips_ and the backend's number for the clip. If load
            // throws, clips_ is unchanged and the name stays unknown.
            backend_->load(index, file);
            clips_.push_back({name, file, *seconds});
            return ClipId{index};
        }
    }
    std::string searched;
    for (const auto& folder : folders_) searched += " " + folder.string();
    throw std::runtime_error("sound clip '" + name + "' not found in" + searched);
}

std::optional<ClipId> AudioDevice::findClip(const std::string& name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) return ClipId{static_cast<int>(i)};
    }
    return std::nullopt;
}

const std::string& AudioDevice::clipName(ClipId clip) const {
    // An invalid id has index -1, which becomes a huge size_t, so at() throws std::out_of_range.
    return clips_.at(static_cast<std::size_t>(clip.index)).name;
}

double AudioDevice::clipSeconds(ClipId clip) const {
    return clips_.at(static_cast<std::size_t>(clip.index)).seconds;
}

Source AudioDevice::createSource() {
    if (sources_.size() >= static_cast<std::size_t>(kMaxSources)) {
        throw std::length_error("all " + std::to_string(kMaxSources) + " sound sources are in use");
    }
    sources_.emplace_back();
    return Source(this, static_cast<int>(sources_.size()) - 1);
}

void AudioDevice::advance(double seconds) {
    // A negative step counts as 0, so the clock never runs backwards and startedAt never lies
    // ahead of it.
    clock_ += std::max(0.0, seconds);
    backend_->letGoOfUnplayed();
}

std::vector<std::string> AudioDevice::takeStarted() {
    return std::exchange(started_, {});
}

std::size_t AudioDevice::decodedBytes() const {
    return backend_->decodedBytes();
}

void AudioDevice::applyGain(int index) {
    const SourceState& s = state(index);
    // Muting sends a gain of 0 but keeps the volume, so unmuting brings the old level back.
    backend_->setGain(index, s.mute ? 0.0f : s.volume);
}

void AudioDevice::play(int index) {
    SourceState& s = state(index);
    // Without a clip nothing starts and nothing is recorded.
    if (!s.clip.valid()) return;
    s.playing = true;
    s.startedAt = clock_;
    backend_->play(index, s.clip.index, s.loop, s.mute ? 0.0f : s.volume);
    if (started_.size() >= kMaxStartedRecord) started_.erase(started_.begin());
    started_.push_back(clipName(s.clip));
}

// `playing` stays true after a sound has run out, because isPlaying only reads it. It means
// started and not stopped since.
void AudioDevice::stop(int index) {
    SourceState& s = state(index);
    if (s.playing) backend_->stop(index);
    s.playing = false;
}

bool AudioDevice::isPlaying(int index) const {
    const SourceState& s = state(index);
    if (!s.playing) return false;
    // The backend's answer wins when it has one. Otherwise a looping source plays until stopped,
    // and a 2 s clip started at clock 10 is over once the clock reaches 12.
    if (auto heard = backend_->playing(index)) return *heard;
    return s.loop || clock_ - s.startedAt < clipSeconds(s.clip);
}

void Source::setClip(ClipId clip) {
    auto& s = device_->state(index_);
    // Setting the same clip again leaves a running sound alone.
    if (s.clip == clip) return;
    device_->stop(index_);
    s.clip = clip;
}

void Source::clearClip() {
    // Goes through setClip, so a playing source is stopped; play() then does nothing until a new
    // clip is set.
    setClip(ClipId{});
}

ClipId Source::clip() const {
    return device_->state(index_).clip;
}

void Source::setLoop(bool loop) {
    // Only stored here; the backend is given the loop setting by play().
    device_->state(index_).loop = loop;
}

bool Source::loop() const {
    return device_->state(index_).loop;
}

void Source::setVolume(float volume) {
    device_->state(index_).volume = std::clamp(volume, 0.0f, 1.0f);
    device_->applyGain(index_);
}

float Source::volume() const {
    return device_->state(index_).volume;
}

void Source::setMute(bool mute) {
    device_->state(index_).mute = mute;
    device_->applyGain(index_);
}

bool Source::mute() const {
    return device_->state(index_).mute;
}

void Source::play() {
    device_->play(index_);
}

void Source::stop() {
    device_->stop(index_);
}

bool Source::isPlaying() const {
    return device_->isPlaying(index_);
}

}  // namespace qe::audio
