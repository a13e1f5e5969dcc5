#include "platform/scene/engine.h"

#include <algorithm>

#include "platform/analytics/analytics_services.h"
#include "platform/analytics/game_thread_queue.h"
#include "platform/scene/animation.h"
#include "platform/scene/content.h"
#include "platform/scene/input.h"
#include "platform/scene/physics3d.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/tween.h"
#include "platform/scene/ui.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"

namespace hl {

namespace {
// Like the common engines, at most a third of a second of fixed ticks per frame, so one very long
// frame does not turn into thousands of simulation steps.
constexpr double kMaxFixedTimePerFrame = 1.0 / 3.0;
}  // namespace

Engine::Engine(EngineOptions options)
    : store_(std::move(options.store)),
      clock_(std::move(options.clock)),
      analytics_(std::move(options.analytics)),
      gameThread_(options.gameThread ? std::move(options.gameThread) : std::make_shared<GameThreadQueue>()),
      random_(options.seed),
      tweens_(std::make_unique<TweenRunner>()),
      animations_(std::make_unique<AnimationSystem>()),
      physics_(std::make_unique<Physics2D>()),
      physics3d_(std::make_unique<Physics3D>()),
      input_(std::make_unique<Input>()),
      events_(std::make_unique<EventSystem>()),
      content_(std::make_unique<Content>()),
      dataDir_(std::move(options.dataDir)),
      appVersion_(std::move(options.appVersion)),
      appName_(std::move(options.appName)),
      environmentPrefix_(std::move(options.environmentPrefix)),
      fixedDt_(options.fixedDeltaTime > 0 ? options.fixedDeltaTime : 0.02f) {
    loader_ = std::make_unique<SceneLoader>(*this, *content_);
    RegisterInterfaceProperties(*animations_);
    contentDir_ = std::move(options.contentDir);
}

Engine::~Engine() {
    EndActiveScene();
    routines_.Clear();
    tweens_->Clear();
}

bool Engine::LoadContent(std::string& error) {
    if (!content_->Load(contentDir_, error)) return false;
    if (!texts_.LoadFolder(contentDir_ / "phrases", error)) return false;
    return animations_->LoadClips(contentDir_ / "clips", error);
}

void Engine::Frame(float dt) {
    if (paused_) return;  // a suspended app runs no frames
    dt_ = dt;
    time_ += dt;
    ++frame_;
    routines_.SetClock(time_, frame_);
    Scene* scene = scene_.get();

    // 1. input and interface events
    gameThread_->RunPending();
    for (const Input::Event& e : input_->BeginFrame()) {
        const bool overInterface = scene && events_->HitInterface(*scene, e.point);
        input_->Apply(e, overInterface);
        if (scene) events_->Handle(*scene, e);
    }

    // 2. fixed ticks, each followed by the overlap reports
    fixedAccumulator_ = std::min(fixedAccumulator_ + dt, kMaxFixedTimePerFrame + fixedDt_);
    while (fixedAccumulator_ + 1e-9 >= fixedDt_) {
        fixedAccumulator_ -= fixedDt_;
        if (!scene) continue;
        scene->RunFixedUpdates();
        physics_->Step(*scene);
        physics3d_->Step(*scene);
    }

    if (scene) {
        scene->RunPendingStarts();  // 3.
        scene->RunUpdates(dt);      // 4.
    }
    routines_.Step();        // 5.
    tweens_->Step(dt);       // 6.
    animations_->Step(dt);   // 7.

    // 8. end-of-frame destroys, background loads, then a scene switch
    if (scene) scene->FlushDestroyed();
    loader_->Step();
    if (pendingSwitch_) SwitchScene(std::move(pendingSwitch_));
    if (analytics_) analytics_->Flush();  // the frame's events in one write per file
}

void Engine::EndActiveScene() {
    if (!scene_) return;
    scene_->End();  // OnDestroy of every component, in scene order
    scene_.reset();
    routines_.Clear();
    tweens_->Clear();
    physics_->Clear();
    physics3d_->Clear();
}

void Engine::Kill() {
    routines_.Clear();
    tweens_->Clear();
    physics3d_->Clear();  // no stale pair may read as an overlap that goes on in the next run
    if (scene_) scene_->Abandon();
    scene_.reset();
    pendingSwitch_.reset();
}

void Engine::SwitchScene(std::unique_ptr<Scene> scene) {
    pendingSwitch_.reset();
    EndActiveScene();
    scene_ = std::move(scene);
    if (!scene_) return;
    scene_->SetCanvasSize(canvasSize_);
    scene_->GoLive(*this);
}

void Engine::SetScreenSize(float width, float height) {
    const Vec2 size = Canvas::SizeFor(width, height);
    if (size.x == canvasSize_.x && size.y == canvasSize_.y) return;
    canvasSize_ = size;
    if (scene_) scene_->SetCanvasSize(size);
}

void Engine::RequestSwitch(std::unique_ptr<Scene> scene) { pendingSwitch_ = std::move(scene); }

void Engine::SetPaused(bool paused) {
    paused_ = paused;
    if (scene_) scene_->BroadcastPause(paused);
    if (pauseHook_) pauseHook_(paused);
    if (analytics_) analytics_->Persist();  // a paused app may never come back
}

}  // namespace hl
