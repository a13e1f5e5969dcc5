/*
 * Plays effects and one looping track through SDL_mixer. Open settles the device and its sample
 * format, and Chunk then builds a sound in that format on first use, remembering either the result
 * or the failure, so Open has to come first. Channel 0 belongs to the music and the others to
 * effects, which lets the two be muted apart, while pausing acts on all channels together.
 */
#include "app/desktop/sound_player.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "app/draw/sound_recipe.h"

namespace hl {

namespace {
constexpr int kMusicChannel = 0;  // reserved: effects never take it
constexpr const char* kMusicName = "music";
}  // namespace

SoundPlayer::~SoundPlayer() {
    if (!open_) return;
    // An effect started just before quitting is heard to its end (but never for long).
    for (int waited = 0; waited < 600 && EffectsPlaying(); waited += 10) SDL_Delay(10);
    // Channels are halted before the chunks are freed because a playing channel still reads their
    // bytes.
    Mix_HaltChannel(-1);
    for (auto& [name, s] : sounds_) Mix_FreeChunk(s.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundPlayer::Open() {
    const auto tryOpen = [&] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
        // Audio is shut down again so that the next try starts it afresh and picks up the driver
        // set in the environment.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    open_ = tryOpen();
    if (!open_) {
        // No sound device: the game goes on silently.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = tryOpen();
    }
    if (!open_) return false;
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Chunk converts to the format the mixer reports here, which may differ from the one asked
    // for.
    Mix_QuerySpec(&frequency, &format, &channels);
    rate_ = frequency;
    format_ = format;
    channels_ = channels;
    Mix_AllocateChannels(16);
    // Takes channel 0 out of the choice Mix_PlayChannel makes for -1, leaving 15 channels for
    // effects.
    Mix_ReserveChannels(1);
    return true;
}

bool SoundPlayer::EffectsPlaying() const {
    // Passing -1 asks for the channel count without changing it. Paused effects do not count, so
    // quitting while paused does not wait for them.
    for (int channel = kMusicChannel + 1; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel) && !Mix_Paused(channel)) return true;
    return false;
}

Mix_Chunk* SoundPlayer::Chunk(const std::string& name) {
    if (auto it = sounds_.find(name); it != sounds_.end()) return it->second.chunk;
    // A sound that failed once is neither tried nor reported again.
    if (failed_.count(name)) return nullptr;
    SoundBuffer buffer;
    std::string error;
    SDL_AudioCVT cvt;
    if (!SynthesiseSound(recipes_, name, rate_, buffer, error) ||
        SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate_, format_, static_cast<Uint8>(channels_), rate_) < 0) {
        if (error.empty()) error = SDL_GetError();
        std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
        failed_.insert(name);
        return nullptr;
    }
    Sound& s = sounds_[name];
    const size_t inBytes = buffer.samples.size() * sizeof(float);
    // SDL converts in place and may need more room on the way, hence len_mult. For 1000 mono float
    // samples the input is 4000 bytes, and as 16-bit stereo the result is 4000 bytes again.
    s.bytes.resize(inBytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(s.bytes.data(), buffer.samples.data(), inBytes);
    cvt.buf = s.bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    s.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk points into s.bytes without copying, so the vector must not be resized or moved
    // while the chunk lives. Map entries keep their address when others are added.
    s.chunk = Mix_QuickLoad_RAW(s.bytes.data(), static_cast<Uint32>(s.bytes.size()));
    return s.chunk;
}


void SoundPlayer::SetMusic(bool on) {
    musicOn_ = on;
    if (!open_) return;
    if (!on) {
        Mix_HaltChannel(kMusicChannel);
        return;
    }
    // Asking for music that already plays must not start it over.
    if (Mix_Playing(kMusicChannel)) return;
    if (Mix_Chunk* c = Chunk(kMusicName)) Mix_PlayChannel(kMusicChannel, c, -1);
}

void SoundPlayer::SetMuted(bool music, bool effects) {
    musicMuted_ = music;
    effectsMuted_ = effects;
    if (!open_) return;
    // Only the volume changes: muted music runs on and is heard again from wherever it has got to.
    Mix_Volume(kMusicChannel, music ? 0 : MIX_MAX_VOLUME);
    for (int channel = kMusicChannel + 1; channel < Mix_AllocateChannels(-1); ++channel)
        Mix_Volume(channel, effects ? 0 : MIX_MAX_VOLUME);
}

std::string SoundPlayer::MixerState() const {
    if (!open_) return "{\"open\":false}";
    int loudestEffect = 0;
    for (int channel = kMusicChannel + 1; channel < Mix_AllocateChannels(-1); ++channel)
        loudestEffect = std::max(loudestEffect, Mix_Volume(channel, -1));
    return std::string("{\"open\":true,\"music\":") + (Mix_Playing(kMusicChannel) ? "true" : "false") +
           ",\"musicVolume\":" + std::to_string(Mix_Volume(kMusicChannel, -1)) +
           ",\"effectsVolume\":" + std::to_string(loudestEffect) + "}";
}

void SoundPlayer::PlayEffect(const std::string& name) {
    if (!open_ || effectsMuted_) return;
    if (Mix_Chunk* c = Chunk(name)) Mix_PlayChannel(-1, c, 0);
}

void SoundPlayer::SetPaused(bool paused) {
    if (!open_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

}  // namespace hl
