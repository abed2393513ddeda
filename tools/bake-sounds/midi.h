// Standard MIDI files from scores.
#pragma once

#include "score.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

inline constexpr int kTicksPerBeat = 480;

// A format 1 file: a tempo track, then one track per score track. Every track ends at
// endBeats, so the renderer keeps going through the tail.
std::vector<std::uint8_t> writeMidi(const Score& score, double endBeats);

}  // namespace bake
