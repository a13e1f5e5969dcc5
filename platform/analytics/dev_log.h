#pragma once

#include <functional>
#include <string_view>

namespace hl {

// Developer log of the analytics layer: lines for the people building the game, never for the
// player. Goes to standard error unless the engine routes it elsewhere. Callers never pass
// secrets (keys, settings values) into it.
void AnalyticsDevLog(std::string_view line);

// Routes the developer log; an empty handler restores standard error.
void SetAnalyticsDevLogHandler(std::function<void(std::string_view)> handler);

}  // namespace hl
