// Developer log of the engine: lines for the people building the game (a binding whose action
// failed, a refused re-parenting), never shown to the player. Goes to standard error unless a
// handler is set.
#pragma once

#include <functional>
#include <string_view>

namespace hl {

void SceneDevLog(std::string_view line);
// The same line only the first time it comes: a broken binding pressed every frame says so once.
void SceneDevLogOnce(std::string_view line);

// Routes the log (tests, a front end); an empty handler restores standard error.
void SetSceneDevLogHandler(std::function<void(std::string_view)> handler);

}  // namespace hl
