// Sound output: named effects and music, played by the front end's mixer. The engine records what was
// played so that the host and tests can see it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hl {

class AudioOut {
public:
    void PlayEffect(const std::string& name) {
        played_.push_back(name);
        if (player_) player_(name);
    }
    void SetMusic(bool on) {
        musicOn_ = on;
        if (music_) music_(on);
    }
    bool MusicOn() const { return musicOn_; }
    std::vector<std::string> TakePlayed() { return std::exchange(played_, {}); }

    // The front end plugs its mixer in here.
    void SetPlayer(std::function<void(const std::string&)> player) { player_ = std::move(player); }
    void SetMusicSwitch(std::function<void(bool)> music) { music_ = std::move(music); }

private:
    std::vector<std::string> played_;
    std::function<void(const std::string&)> player_;
    std::function<void(bool)> music_;
    bool musicOn_ = false;
};

}  // namespace hl
