#include "app/host/game_app.h"

#include <iostream>
#include <utility>

#include "app/game_version.h"
#include "app/host/save_transfer.h"
#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "platform/base/dev_log.h"
#include "platform/scene/scene_loader.h"

namespace hl {

std::filesystem::path DefaultContentDir() {
    // Next to the program first (an installed game), else the source tree it was built from.
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, ec is set and the folder fixed at build
    // time is used.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = self.parent_path() / "content";
        // build.json marks a real content folder, so a directory that merely has the right name is
        // passed over.
        if (std::filesystem::exists(beside / "build.json", ec)) return beside;
    }
    return HYBRIDLAB_CONTENT_DIR;
}

std::unique_ptr<GameApp> GameApp::Create(const AppOptions& options, std::string& error) {
    std::unique_ptr<GameApp> app(new GameApp());
    app->options_ = options;
    app->dataDir_ = options.dataDir.empty() ? DeviceDataDir(options.appName) : options.dataDir;
    app->contentDir_ = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    app->RouteDeveloperLog();
    if (options.manualClock) {
        const int64_t now = options.clockUtcTicks ? *options.clockUtcTicks : SystemClock().UtcNowTicks();
        app->manual_ = std::make_shared<ManualClock>(now, options.tzMinutes.value_or(0));
        app->clock_ = app->manual_;
    } else {
        app->clock_ = std::make_shared<SystemClock>();
    }
    app->OpenStore();
    if (app->backend_->HeldByAnother()) {
        error = kAlreadyOpenMessage;
        return nullptr;
    }
    app->gameThread_ = std::make_shared<GameThreadQueue>();
    app->InstallSaveTransfer();
    if (!app->Start(error)) return nullptr;
    return app;
}

void GameApp::RouteDeveloperLog() {
    const bool verbose = options_.verbose || VerboseFromEnvironment(
        (options_.environmentPrefix + "VERBOSE").c_str());
    if (options_.memoryStore || !options_.developerLogFile) {
        if (verbose) SendDevLogToStandardError();
        return;
    }
    std::string error;
    if (!SendDevLogToFile(dataDir_, verbose, error) && verbose) std::cerr << "hybridlab: " << error << "\n";
}

void GameApp::OpenStore() {
    if (options_.memoryStore) {
        backend_ = std::make_shared<MemoryBackend>();
        return;
    }
    backend_ = OpenDeviceStore(dataDir_, clock_);
}

GameApp::~GameApp() {
    engine_.reset();  // components end before the services they use
    if (CurrentSaveTransferHooks().owner == this) CurrentSaveTransferHooks() = {};
    analytics_.reset();
    outlet_.reset();  // its last commit: the end of the game
    // Changes a failed save kept in memory get one more chance on the way out.
    if (store_ && store_->SaveFailed()) store_->Save();
}

bool GameApp::Start(std::string& error) {
    engine_.reset();
    analytics_.reset();
    store_ = std::make_shared<PrefStore>(backend_);
    if (options_.analyticsOutlet) outlet_ = options_.analyticsOutlet;
    else if (!options_.memoryStore) outlet_ = OpenDeviceOutlet(dataDir_, options_.environmentPrefix, clock_);
    auto outbox = outlet_ ? outlet_->Sink() : nullptr;
    if (options_.memoryStore) analytics_ = MakeRecordingAnalytics(*gameThread_, outbox);
    else if (options_.recordAnalytics) analytics_ = MakeFileAndRecordingAnalytics(dataDir_, *gameThread_, outbox);
    else analytics_ = MakeFileAnalytics(dataDir_, *gameThread_, outbox);
    if (outlet_) analytics_->SetSharingSwitch(outlet_->Sharing());

    EngineOptions eo;
    eo.appName = options_.appName;
    eo.environmentPrefix = options_.environmentPrefix;
    eo.contentDir = contentDir_;
    eo.dataDir = dataDir_;
    eo.store = store_;
    eo.clock = clock_;
    eo.analytics = analytics_;
    eo.gameThread = gameThread_;
    eo.seed = options_.seed;
    eo.appVersion = GameVersion();
    engine_ = std::make_unique<Engine>(std::move(eo));
    engine_->SetPauseHook([this](bool paused) { SaveWhateverIsShown(paused); });
    playedSinceSave_ = 0;
    if (!engine_->LoadContent(error)) return false;
    if (const std::string device = engine_->Texts().DeviceLanguage(options_.deviceLanguages); !device.empty())
        engine_->Texts().SetLanguage(device);
    if (options_.beforeFirstScene) options_.beforeFirstScene(*engine_);
    if (!engine_->Loader().OpenNow(options_.firstScene)) {
        error = engine_->Loader().LastError();
        return false;
    }
    return true;
}

void GameApp::Frame(float dt) {
    const bool paused = engine_->Paused();
    engine_->Frame(dt);
    if (manual_ && !paused) manual_->Advance(dt);
    if (pendingImport_) {
        ImportPending();
        return;
    }
    if (paused) return;
    playedSinceSave_ += dt;
    if (playedSinceSave_ >= kAutosaveSeconds) Autosave();
}

void GameApp::SaveWhateverIsShown(bool paused) {
    playedSinceSave_ = 0;
    // The selection box hides the game manager and the income engine: their handlers did not run.
    if (GameManager* manager = GameManager::instance.get(); manager && manager->HasAwoken() && !manager->IsActiveAndEnabled())
        manager->OnApplicationPause(paused);
    if (GainIncoming* income = GainIncoming::instance.get(); income && income->HasAwoken() && !income->IsActiveAndEnabled())
        income->OnApplicationPause(paused);
    store_->Save();
}

void GameApp::Autosave() {
    playedSinceSave_ = 0;
    if (store_->UnsavedCount() == 0) return;
    // What the next start must find if the app is killed now: a fresh start ("Scene" 0, the multi-buy
    // at 1) whose time away begins now, so that no played second is paid again as offline time.
    store_->SaveWith([] {
        if (GameManager* manager = GameManager::instance.get(); manager && manager->HasAwoken()) manager->WritePauseState();
        if (GainIncoming* income = GainIncoming::instance.get(); income && income->HasAwoken()) income->WritePauseState();
    });
}

// Carried saves: the device's files, and the import done between frames.
void GameApp::InstallSaveTransfer() {
    SaveTransferHooks& hooks = CurrentSaveTransferHooks();
    hooks = {};
    InstallDeviceSaveFiles(hooks);
    hooks.toGame = [queue = gameThread_](std::function<void()> task) { queue->Post(std::move(task)); };
    hooks.replaceAndRestart = [this](std::map<std::string, PrefValue> values, std::function<void()> failed) {
        pendingImport_ = std::move(values);
        importFailed_ = std::move(failed);
    };
    hooks.owner = this;
}

// Between frames: the whole store replaced in one write, then the game started again from it without
// a flush, so nothing the old game held in memory reaches the new save. A write that fails leaves the
// old save whole and the game running.
void GameApp::ImportPending() {
    std::map<std::string, PrefValue> values = std::move(*pendingImport_);
    pendingImport_.reset();
    if (!ReplaceDeviceStore(*backend_, store_->Keys(), values)) {
        StoreDevLog("the imported save could not be written; the current one is kept");
        if (auto failed = std::exchange(importFailed_, {})) failed();
        return;
    }
    importFailed_ = nullptr;
    std::string error;
    if (!Relaunch(error)) StoreDevLog("the game did not start again after the import: " + error);
}

bool GameApp::Relaunch(std::string& error) {
    // Nothing is flushed and nothing runs: the new store reads only what reached the durable backend.
    engine_->Kill();
    engine_.reset();
    store_.reset();
    if (outlet_ && !options_.analyticsOutlet) {
        outlet_->Kill();
        outlet_.reset();
    }
    if (!options_.memoryStore) {
        backend_.reset();  // the folder's lock is let go before the new start takes it again
        OpenStore();
    }
    return Start(error);
}

}  // namespace hl
