// The only source of chance in the game: seedable, so a test or a replay gets the same draws.
#pragma once

#include <cstdint>
#include <random>

namespace hl {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // An integer in [minInclusive, maxExclusive); min when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int32_t>(minInclusive, maxExclusive - 1)(engine_);
    }
    // A float in [min, max], both ends included.
    float Range(float min, float max) {
        if (max <= min) return min;
        const float t = static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
        return min + (max - min) * t;
    }
    float Value01() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace hl
