// One running copy of the game as a front end drives it: the store, the clock, analytics, the engine
// and the first scene. The desktop window and the headless host both start the game through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_version.h"
#include "platform/analytics/analytics_outlet.h"
#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"

namespace hl {

struct AppOptions {
    std::string appName = kGameName;   // names the user's data folder
    std::string environmentPrefix = kGameEnvironmentPrefix;
    std::filesystem::path dataDir;     // empty: the user's data folder
    std::filesystem::path contentDir;  // empty: the game's own content
    uint64_t seed = 0x5eed;
    bool manualClock = false;          // the host's device clock, which it sets and moves
    std::optional<int64_t> clockUtcTicks;
    std::optional<int32_t> tzMinutes;
    bool recordAnalytics = false;      // keep events in memory too, for the host's `events`
    bool memoryStore = false;          // tests and showcases: a store that lives in memory
    // Where events leave the device. Empty: the device's own outbox in the data folder (none with a
    // store in memory); the caller's outlet lives on through a relaunch.
    std::shared_ptr<AnalyticsOutlet> analyticsOutlet;
    int firstScene = 0;                // the build index opened first (a showcase opens its own)
    // The developer log goes to developer.log in the data folder (a store in memory keeps it on
    // standard error), and to standard error as well when asked (--verbose, HYBRIDLAB_VERBOSE=1).
    bool developerLogFile = true;
    bool verbose = false;
    // Called with every new engine (at the start and at each relaunch) once its content is loaded and
    // before build index 0 opens: a front end plugs in its sound here, so that the first scene's
    // sounds while it wakes are heard.
    std::function<void(Engine&)> beforeFirstScene;
    // The device's languages, most preferred first ("tr-TR", "en"): the game starts in the first one
    // it has phrases for, else in the laboratory's language list's choice. None: the host, whose
    // answers never depend on the machine it runs on.
    std::vector<std::string> deviceLanguages;
};

// What a second copy of the game on a data folder in use says, in the browser page's words.
inline constexpr const char* kAlreadyOpenMessage =
    "hybridlab is already open in another tab or window. Close it to play here.";

class GameApp {
public:
    // Builds everything and opens build index 0. Null with a message on a content or start error.
    static std::unique_ptr<GameApp> Create(const AppOptions& options, std::string& error);
    ~GameApp();

    Engine& Eng() const { return *engine_; }
    PrefStore& Store() const { return *store_; }
    Clock& GetClock() const { return *clock_; }
    ManualClock* Manual() const { return manual_.get(); }
    AnalyticsServices* Analytics() const { return analytics_.get(); }
    AnalyticsOutlet* Outlet() const { return outlet_.get(); }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    // One frame; the host's manual clock moves with the game time, as a phone's would.
    void Frame(float dt);
    // The process is killed and started again: unflushed writes are lost; the game starts again from
    // build index 0 on the durable store, with the same device clock.
    bool Relaunch(std::string& error);

    // The longest stretch of play between two flushes while something changed: a killed app loses at
    // most this much.
    static constexpr float kAutosaveSeconds = 10;

private:
    GameApp() = default;
    // After the pause handlers of whatever is shown: the ones a panel switched off still save.
    void SaveWhateverIsShown(bool paused);
    // The store flushed as a pause would leave it, the running game's own values untouched.
    void Autosave();
    void RouteDeveloperLog();
    void OpenStore();
    void InstallSaveTransfer();
    void ImportPending();
    bool Start(std::string& error);

    AppOptions options_;
    std::filesystem::path dataDir_, contentDir_;
    std::shared_ptr<StoreBackend> backend_;
    std::shared_ptr<PrefStore> store_;
    std::shared_ptr<ManualClock> manual_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<GameThreadQueue> gameThread_;
    std::shared_ptr<AnalyticsOutlet> outlet_;
    std::shared_ptr<AnalyticsServices> analytics_;
    std::unique_ptr<Engine> engine_;
    float playedSinceSave_ = 0;
    std::optional<std::map<std::string, PrefValue>> pendingImport_;
    std::function<void()> importFailed_;  // tells the settings panel when the import cannot be written
};

std::filesystem::path DefaultContentDir();

// The device's own data folder and durable store, one pair for each kind of build: the SQLite file in
// the user's data folder on a desktop (device_store.cpp), IndexedDB in a browser (app/web).
std::filesystem::path DeviceDataDir(const std::string& appName);
std::shared_ptr<StoreBackend> OpenDeviceStore(const std::filesystem::path& dataDir, std::shared_ptr<Clock> clock);
// Every key of the durable store replaced by `values` in one write (an imported save); `held` names the
// keys the running game holds, for a store that is written key by key.
bool ReplaceDeviceStore(StoreBackend& backend, const std::vector<std::string>& held,
                        const std::map<std::string, PrefValue>& values);
// The device's analytics outbox and its delivery to the collector the build settings name
// (device_delivery_open.cpp on a desktop; the page's own in a browser). Null when it cannot be had.
std::shared_ptr<AnalyticsOutlet> OpenDeviceOutlet(const std::filesystem::path& dataDir, const std::string& environmentPrefix,
                                                  std::shared_ptr<Clock> clock);

}  // namespace hl
