// The analytics layer's channel of the developer log: platform/base/dev_log.h says where the lines
// go. Callers never pass secrets (keys, settings values) into it.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "platform/base/dev_log.h"

namespace hl {

inline void AnalyticsDevLog(std::string_view line) { DevLog("analytics", line); }
// Said once per run: a fact of the build that every scene's services would repeat.
inline void AnalyticsDevLogOnce(std::string_view line) { DevLogOnce("analytics", line); }
// Routes the channel (tests); an empty handler gives it back to the common destination.
inline void SetAnalyticsDevLogHandler(std::function<void(std::string_view)> handler) {
    SetDevLogHandler("analytics", std::move(handler));
}

}  // namespace hl
