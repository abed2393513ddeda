// A seeded random source whose draws do not depend on the standard library's
// distributions, so a seeded run repeats exactly everywhere.
#pragma once

#include <cstdint>

namespace qe {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed) { reseed(seed); }
    void reseed(uint64_t seed) {
        state_ = 0;
        inc_ = (seed << 1u) | 1u;
        next();
        state_ += seed;
        next();
    }
    uint32_t next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }
    // Integer draw over [a, b): never gives b; equal bounds give a.
    int range(int a, int b) {
        if (b <= a) return a;
        uint32_t span = static_cast<uint32_t>(b - a);
        return a + static_cast<int>(next() % span);
    }
    // Float draw over [a, b], both ends included.
    float range(float a, float b) { return a + (b - a) * (static_cast<float>(next()) / 4294967295.0f); }
    float value() { return range(0.0f, 1.0f); }

  private:
    uint64_t state_ = 0, inc_ = 0;
};

}  // namespace qe
