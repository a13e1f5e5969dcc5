// The game's sounds through SDL2_mixer: effects by name and the music loop, synthesised from their
// recipes the first time they play. Without a sound device it runs silently on SDL's dummy driver.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL_mixer.h>
#include <nlohmann/json.hpp>

namespace hl {

class SoundPlayer {
public:
    // Keeps its own copy of the recipes: the content they came from may be reloaded.
    explicit SoundPlayer(nlohmann::json recipes) : recipes_(std::move(recipes)) {}
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens the mixer on the sound device, else on the dummy driver. False only when even that fails
    // (then every call is a quiet no-op).
    bool Open();
    void PlayEffect(const std::string& name);
    // The recipe named "music", looped while on.
    void SetMusic(bool on);
    // The music's channel and the effects' channels silenced or given their volume back, at once.
    void SetMuted(bool music, bool effects);
    // What the mixer holds right now, as JSON: whether the music sounds, and the channels' volumes
    // (0 to 128) of the music and of the loudest effects channel.
    std::string MixerState() const;
    // The app is paused: everything that sounds holds still.
    void SetPaused(bool paused);
    const char* Driver() const { return driver_.c_str(); }

private:
    Mix_Chunk* Chunk(const std::string& name);
    bool EffectsPlaying() const;

    struct Sound {
        std::vector<uint8_t> bytes;  // in the device's format
        Mix_Chunk* chunk = nullptr;
    };
    nlohmann::json recipes_;
    bool open_ = false;
    int rate_ = 0, channels_ = 0;
    uint16_t format_ = 0;
    std::string driver_;
    std::map<std::string, Sound> sounds_;
    std::set<std::string> failed_;
    bool musicOn_ = false;
    bool musicMuted_ = false, effectsMuted_ = false;
};

}  // namespace hl
