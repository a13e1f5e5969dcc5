#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hl {

// The three analytics services an event can be meant for.
inline constexpr std::string_view kDesignService = "design";
inline constexpr std::string_view kParamService = "param";
inline constexpr std::string_view kAppService = "app";

// One event on its way to a service. The body is whatever the service records about it
// (its kind, name, value, parameters); the transports never look inside.
struct AnalyticsEvent {
    std::string service;  // kDesignService, kParamService or kAppService
    nlohmann::json body = nlohmann::json::object();

    // One line of JSON without a line break: "service" first, then the body's fields. A body
    // that is not an object goes under "body". Text that is not valid UTF-8 is replaced
    // rather than thrown on, so a strange name never breaks the game.
    std::string ToJsonLine() const;
};

}  // namespace hl
