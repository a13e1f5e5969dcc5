// The engine's channel of the developer log (a binding whose action failed, a refused
// re-parenting): platform/base/dev_log.h says where the lines go.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "platform/base/dev_log.h"

namespace hl {

inline void SceneDevLog(std::string_view line) { DevLog("scene", line); }
inline void SceneDevLogOnce(std::string_view line) { DevLogOnce("scene", line); }
// Routes the channel (tests); an empty handler gives it back to the common destination.
inline void SetSceneDevLogHandler(std::function<void(std::string_view)> handler) {
    SetDevLogHandler("scene", std::move(handler));
}

}  // namespace hl
