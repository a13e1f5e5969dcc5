// The cost records of one animal slot: one record per part, in the order of the parts in the
// animal container. The records belong to the slot, so the same animal costs differently in
// different slots. Authored as content files (content/tables/slot<n>.json).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hl {

class Content;

struct DataPurc {
    float DataInitialCost = 0;
    float DataCoefficient = 0;
    float DataInitialRevenue = 0;
    int32_t needToFinish = 0;
};

struct PurchaseData {
    int32_t level = 0;  // authoring label; the game never reads it
    std::vector<DataPurc> PurcData;

    // { "level": 1, "PurcData": [ { "DataInitialCost": 4, "DataCoefficient": 1.07,
    //   "DataInitialRevenue": 0.5, "needToFinish": 25 }, ... ] }
    // False with a message naming the place of the fault.
    static bool FromJson(const nlohmann::json& doc, PurchaseData& out, std::string& error);
    // A table file of the content folder; the error names the file.
    static bool Load(Content& content, const std::string& relativePath, PurchaseData& out, std::string& error);
};

}  // namespace hl
