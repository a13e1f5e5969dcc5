// Sounds synthesised from the recipes in content/sounds.json (the format is described at the top of
// sound_recipe.cpp). Knows nothing of SDL: it fills sample buffers that the mixer plays.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hl {

struct SoundBuffer {
    int rate = 44100;
    std::vector<float> samples;  // mono, -1..1
    bool loop = false;           // music: played again and again
};

// Synthesises the recipe of `name` at `rate` samples a second. False with a message naming it.
bool SynthesiseSound(const nlohmann::json& recipes, const std::string& name, int rate, SoundBuffer& out,
                     std::string& error);

}  // namespace hl
