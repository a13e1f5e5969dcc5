// Small pieces the daily rewards, the lucky wheel and the instant rewards share: reading their saved
// counts and stamps safely, the income they pay in, a button's pressable flag. (Showing an object that
// may be missing is SetShown of evolution/evolution_support.h.)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "evolution/evolution_support.h"

namespace hl {

class Clock;
class Component;
class PrefStore;
class Scene;
class SceneObject;

// A stamp text that is "0" or cannot be read as a stamp: the moment was never stored.
bool IsNoStamp(std::string_view stampText, const Clock& clock);

// The lucky wheel's stored spins, "Spin". A negative count (a damaged save) reads as 0 and is
// reported to the developer log once per `reported` flag.
int32_t ReadSpins(const PrefStore& store, bool& reported);
// Adds spins to "Spin", counting a negative stored value as 0.
void AddSpins(PrefStore& store, int32_t spins);

// DNA per second of the income engine on the "GameManager" object, the unit of the DNA rewards.
float IncomePerSecond(const Scene& scene);

// A line for the developers, never shown to the player.
void RewardDevLog(std::string_view line);

// Starts the timed boost on a prize's button (which may be missing) for `seconds`.
void StartBoost(const SceneObject* button, float seconds);

// Sets the interactable flag of the button on an object that may be missing.
void SetPressable(SceneObject* object, bool pressable);

// The phrase of `key` in the current language.
const std::string& Phrase(const Component& c, const std::string& key);

// A phrase with "{time}" replaced by `time`.
std::string PhraseWithTime(const Component& c, const std::string& key, const std::string& time);

}  // namespace hl
