// The browser's saved game: IndexedDB, through the page. The page reads every saved value before the
// game starts (IndexedDB answers only asynchronously) and writes each flush as one transaction.
#include <cstdio>

#include "app/host/game_app.h"
#include "app/web/pref_json.h"
#include "app/web/web_bridge.h"
#include "platform/store/store_backend.h"

namespace hl {

namespace {

class IndexedDbBackend final : public StoreBackend {
public:
    std::map<std::string, PrefValue> LoadAll() override {
        std::map<std::string, PrefValue> values;
        int skipped = 0;
        if (!ValuesFromJson(web::SavedValues(), values, skipped)) StoreDevLog("store: the saved values are not a JSON object; starting fresh");
        if (skipped) StoreDevLog("store: " + std::to_string(skipped) + " saved values were not readable and are left out");
        return values;
    }

    bool WriteAll(std::span<const PrefChange> changes) override {
        if (changes.empty()) return true;
        return web::WriteValues(ChangesToJson(changes));
    }
};

}  // namespace

std::filesystem::path DeviceDataDir(const std::string&) { return "/data"; }

std::shared_ptr<StoreBackend> OpenDeviceStore(const std::filesystem::path&, std::shared_ptr<Clock>) { return std::make_shared<IndexedDbBackend>(); }

bool ReplaceDeviceStore(StoreBackend& backend, const std::vector<std::string>& held,
                        const std::map<std::string, PrefValue>& values) {
    std::vector<PrefChange> changes;  // a key without a value is removed from IndexedDB
    for (const std::string& key : held)
        if (!values.count(key)) changes.push_back({key, nullptr});
    for (const auto& [key, value] : values) changes.push_back({key, &value});
    return backend.WriteAll(changes);
}

}  // namespace hl
