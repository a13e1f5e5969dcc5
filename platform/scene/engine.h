// The engine: the active scene, the frame loop and the services components call on.
//
// Frame order, the one place it is written down (Engine::Frame follows it step by step):
//   1. input and interface events: pointer presses and releases, button clicks and submits,
//      completions posted from other threads
//   2. fixed ticks at the fixed rate (FixedUpdate), each followed by the 2D and 3D overlap reports
//   3. pending Starts
//   4. Updates, in scene order
//   5. routines
//   6. tweens
//   7. animations and their events
//   8. end-of-frame destroys, background scene loads, then a requested scene switch
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/audio.h"
#include "platform/scene/haptics.h"
#include "platform/scene/random.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/text_catalog.h"

namespace hl {

class PrefStore;
class Clock;
class AnalyticsServices;
class GameThreadQueue;
class TweenRunner;
class AnimationSystem;
class Physics2D;
class Physics3D;
class Input;
class EventSystem;
class SceneLoader;
class Content;

struct EngineOptions {
    // Who the engine runs for, as the app names itself: the data folder's name, and the prefix of the
    // settings it reads from the environment (none without one).
    std::string appName;
    std::string environmentPrefix;
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    std::shared_ptr<PrefStore> store;           // required
    std::shared_ptr<Clock> clock;               // required
    std::shared_ptr<AnalyticsServices> analytics;  // optional: events go nowhere without one
    std::shared_ptr<GameThreadQueue> gameThread;   // optional: one is made
    uint64_t seed = 0x5eed;
    float fixedDeltaTime = 0.02f;
    std::string appVersion = "0.0.0";
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    // Reads the content folder: build list, recipes, phrases, clips. False with a message.
    bool LoadContent(std::string& error);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of `dt` seconds of game time, in the order written at the top of this file.
    void Frame(float dt);

    double Time() const { return time_; }
    float DeltaTime() const { return dt_; }
    uint64_t FrameCount() const { return frame_; }
    float FixedDeltaTime() const { return fixedDt_; }

    Scene* ActiveScene() const { return scene_.get(); }
    // The screen the game is drawn on, in pixels: the canvases of this scene and of every later one
    // take its aspect (Canvas::SizeFor). Without a screen the canvas is the reference 1080 x 1920.
    void SetScreenSize(float width, float height);
    Vec2 CanvasSize() const { return canvasSize_; }
    // Makes `scene` the active scene now: the old one ends (OnDestroy runs) before the new one wakes.
    void SwitchScene(std::unique_ptr<Scene> scene);
    // The same at the end of the current frame (what a button press asks for).
    void RequestSwitch(std::unique_ptr<Scene> scene);
    // The app is paused or resumed: every live component hears of it, then the pause hook runs.
    void SetPaused(bool paused);
    // Run after every pause and resume (the app saves what no live component did).
    void SetPauseHook(std::function<void(bool)> hook) { pauseHook_ = std::move(hook); }
    // The process is killed: the scene goes without running any component callback.
    void Kill();
    bool Paused() const { return paused_; }

    PrefStore& Store() const { return *store_; }
    Clock& GetClock() const { return *clock_; }
    Random& Rng() { return random_; }
    TextCatalog& Texts() { return texts_; }
    Haptics& GetHaptics() { return haptics_; }
    AudioOut& Audio() { return audio_; }
    AnalyticsServices* Analytics() const { return analytics_.get(); }
    GameThreadQueue& GameThread() const { return *gameThread_; }
    RoutineRunner& Routines() { return routines_; }
    TweenRunner& Tweens() const { return *tweens_; }
    AnimationSystem& Animations() const { return *animations_; }
    Physics2D& Physics() const { return *physics_; }
    Physics3D& Physics3DWorld() const { return *physics3d_; }
    Input& GetInput() const { return *input_; }
    EventSystem& UiEvents() const { return *events_; }
    SceneLoader& Loader() const { return *loader_; }
    Content& GetContent() const { return *content_; }
    const std::string& AppVersion() const { return appVersion_; }
    const std::string& AppName() const { return appName_; }
    const std::string& EnvironmentPrefix() const { return environmentPrefix_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    const std::filesystem::path& ContentDir() const { return contentDir_; }

private:
    void EndActiveScene();
    Vec2 canvasSize_{1080, 1920};

    std::shared_ptr<PrefStore> store_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<AnalyticsServices> analytics_;
    std::shared_ptr<GameThreadQueue> gameThread_;
    Random random_;
    TextCatalog texts_;
    Haptics haptics_;
    AudioOut audio_;
    RoutineRunner routines_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<AnimationSystem> animations_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<Physics3D> physics3d_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> pendingSwitch_;
    std::filesystem::path dataDir_;
    std::filesystem::path contentDir_;
    std::string appVersion_;
    std::string appName_;
    std::string environmentPrefix_;
    double time_ = 0;
    float dt_ = 0;
    float fixedDt_;
    double fixedAccumulator_ = 0;
    uint64_t frame_ = 0;
    bool paused_ = false;
    std::function<void(bool)> pauseHook_;
};

}  // namespace hl
