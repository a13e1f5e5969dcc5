// Sound output: named effects and music, played by the front end's mixer. The engine records what was
// played so that the host and tests can see it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hl {

// A scene's table of named effects ("pop2", "luckywheel", ...). The game's sound manager is one; game
// code of any layer asks for an effect by name through AudioOut::PlayNamedEffect and never needs to
// know who plays it.
class EffectBank {
public:
    virtual ~EffectBank() = default;
    // Plays the effect registered under `name`; an unknown name plays nothing.
    virtual void PlayNamed(const std::string& name) = 0;
};

class AudioOut {
public:
    // A clip straight to the mixer (what an audio source does). Nothing sounds while effects are muted.
    void PlayEffect(const std::string& name) {
        if (effectsMuted_) return;
        played_.push_back(name);
        if (player_) player_(name);
    }
    // A named effect as the game asks for one: through the scene's effect bank. A scene without one
    // (a test's small scene) sends the name to the mixer as a clip.
    void PlayNamedEffect(const std::string& name) {
        if (bank_) bank_->PlayNamed(name);
        else PlayEffect(name);
    }
    void SetEffectBank(EffectBank* bank) { bank_ = bank; }
    // Only the bank that is set can take itself out (a second one that never took over cannot).
    void ClearEffectBank(const EffectBank* bank) {
        if (bank_ == bank) bank_ = nullptr;
    }
    const EffectBank* Bank() const { return bank_; }

    void SetMusic(bool on) {
        musicOn_ = on;
        if (music_) music_(on);
    }
    bool MusicOn() const { return musicOn_; }
    // Mutes silence what is already sounding too, at once, on the front end's mixer.
    void SetMusicMuted(bool muted) {
        musicMuted_ = muted;
        if (mute_) mute_(musicMuted_, effectsMuted_);
    }
    void SetEffectsMuted(bool muted) {
        effectsMuted_ = muted;
        if (mute_) mute_(musicMuted_, effectsMuted_);
    }
    bool MusicMuted() const { return musicMuted_; }
    bool EffectsMuted() const { return effectsMuted_; }
    std::vector<std::string> TakePlayed() { return std::exchange(played_, {}); }

    // The front end plugs its mixer in here.
    void SetPlayer(std::function<void(const std::string&)> player) { player_ = std::move(player); }
    void SetMusicSwitch(std::function<void(bool)> music) { music_ = std::move(music); }
    // Called with (music muted, effects muted) at every change.
    void SetMuteSwitch(std::function<void(bool, bool)> mute) { mute_ = std::move(mute); }

private:
    std::vector<std::string> played_;
    std::function<void(const std::string&)> player_;
    std::function<void(bool)> music_;
    std::function<void(bool, bool)> mute_;
    EffectBank* bank_ = nullptr;
    bool musicOn_ = false;
    bool musicMuted_ = false;
    bool effectsMuted_ = false;
};

}  // namespace hl
