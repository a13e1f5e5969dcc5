#pragma once

#include <memory>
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
    // The line ToJsonLine makes, made once for an event that is sent again and again (see
    // PreparedEvent); empty for an event made for one send.
    std::string line;

    // One line of JSON without a line break: "service" first, then the body's fields. A body
    // that is not an object goes under "body". Text that is not valid UTF-8 is replaced
    // rather than thrown on, so a strange name never breaks the game.
    std::string ToJsonLine() const;
    // The same line and its line break, added to the end of `batch`.
    void AppendJsonLine(std::string& batch) const;
};

// An event the game sends many times over with the same content (a tap's): its body and line are
// made once, and the services hand the same event to every sink, which may keep it as it is.
using PreparedEvent = std::shared_ptr<const AnalyticsEvent>;
PreparedEvent Prepare(AnalyticsEvent event);

}  // namespace hl
