// Player profiles of the balance simulator: how often a kind of player opens the game and what they
// do each second while it is open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/sim/lab_player.h"

namespace hl {

class Profile {
public:
    virtual ~Profile() = default;
    virtual std::string Name() const = 0;
    // What the player does next. `elapsed` is the simulated time since the first launch. Either
    // plays (about one second of frames, through `player`) and answers 0, or answers how many
    // seconds the game now stays closed (the simulator closes it and opens it again).
    virtual double Step(LabPlayer& player, double elapsed) = 0;
};

// "idle", "tapper" or "engaged", playing at the fixed frame time; null for another name.
std::unique_ptr<Profile> MakeProfile(const std::string& name, double frameTime);
const std::vector<std::string>& ProfileNames();

}  // namespace hl
