#include "platform/analytics/analytics_event.h"

namespace hl {

std::string AnalyticsEvent::ToJsonLine() const {
    if (!line.empty()) return line;
    // Ordered, so that every line starts with its service and reads the same way in a file.
    nlohmann::ordered_json json;
    json["service"] = service;
    if (body.is_object()) {
        for (const auto& [key, value] : body.items()) {
            if (key != "service") json[key] = value;
        }
    } else {
        json["body"] = body;
    }
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsEvent::AppendJsonLine(std::string& batch) const {
    if (line.empty()) batch += ToJsonLine();
    else batch += line;
    batch += '\n';
}

PreparedEvent Prepare(AnalyticsEvent event) {
    event.line.clear();
    event.line = event.ToJsonLine();
    return std::make_shared<const AnalyticsEvent>(std::move(event));
}

}  // namespace hl
