#include "evolution/purchase_data.h"

#include "platform/scene/content.h"

namespace hl {

namespace {
bool ReadFloat(const nlohmann::json& record, const char* name, float& out, std::string& error) {
    auto it = record.find(name);
    if (it == record.end() || !it->is_number()) {
        error = std::string(name) + ": expected a number";
        return false;
    }
    out = it->get<float>();
    return true;
}
}  // namespace

bool PurchaseData::FromJson(const nlohmann::json& doc, PurchaseData& out, std::string& error) {
    out = PurchaseData{};
    if (!doc.is_object()) {
        error = "expected {\"level\": n, \"PurcData\": [record, ...]}";
        return false;
    }
    if (auto level = doc.find("level"); level != doc.end()) {
        // level may be absent and then stays 0, but 1.0 or "1" is refused, not converted.
        if (!level->is_number_integer()) {
            error = "level: expected an integer";
            return false;
        }
        out.level = level->get<int32_t>();
    }
    auto records = doc.find("PurcData");
    if (records == doc.end() || !records->is_array()) {
        error = "PurcData: expected a list of records";
        return false;
    }
    for (size_t i = 0; i < records->size(); ++i) {
        const auto& r = (*records)[i];
        DataPurc d;
        std::string fault;
        // The && chain stops at the first bad field, so fault names that one. It stays empty when
        // the record is no object or only needToFinish is wrong, and the message below tells those
        // two cases apart.
        const bool ok = r.is_object() && ReadFloat(r, "DataInitialCost", d.DataInitialCost, fault) &&
                        ReadFloat(r, "DataCoefficient", d.DataCoefficient, fault) &&
                        ReadFloat(r, "DataInitialRevenue", d.DataInitialRevenue, fault);
        auto need = r.is_object() ? r.find("needToFinish") : r.end();
        if (!ok || need == r.end() || !need->is_number_integer()) {
            error = "PurcData[" + std::to_string(i) + "]: " +
                    (fault.empty() ? std::string(r.is_object() ? "needToFinish: expected an integer"
                                                               : "expected a record")
                                   : fault);
            return false;
        }
        d.needToFinish = need->get<int32_t>();
        // Reached only with all four values read, so entry i is always record i of the file.
        out.PurcData.push_back(d);
    }
    return true;
}

bool PurchaseData::Load(Content& content, const std::string& relativePath, PurchaseData& out, std::string& error) {
    const nlohmann::json* doc = content.Json(relativePath, error);
    if (!doc) return false;
    if (!FromJson(*doc, out, error)) {
        error = relativePath + ": " + error;
        return false;
    }
    return true;
}

}  // namespace hl
