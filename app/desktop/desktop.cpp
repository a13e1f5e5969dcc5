#include "app/desktop/desktop.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/desktop/desktop_flags.h"
#include "app/desktop/portal_file_dialog.h"
#include "app/desktop/scene_drawer.h"
#include "app/desktop/showcase_scenes.h"
#include "app/desktop/sound_player.h"
#include "app/desktop/sprite_cache.h"
#include "app/desktop/text_cache.h"
#include "app/draw/front_end.h"
#include "app/game_version.h"
#include "app/host/address.h"
#include "app/host/exit_signals.h"
#include "app/host/host.h"
#include "app/session/session_recorder.h"
#include "platform/scene/text_catalog.h"
#include "platform/scene/content.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/ui.h"
#include "showcase/showcase_length.h"
#include "platform/store/sqlite_backend.h"

namespace hl {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kFramePeriod = 1.0 / 60.0;
constexpr int kScreenshotFrames = 5;       // frames drawn before a --screenshot picture
// While the player only watches (no press, drag or wheel for a while), the window draws every
// second frame: the game still steps 60 times a second, its pictures show 30 times, which halves the
// drawing of what never stops moving (pulsing hints, countdown gauges, wings).
constexpr int kWatchedFramesPerDrawing = 2;
constexpr double kWatchingAfterSeconds = 2.0;

double SecondsSince(SteadyClock::time_point t) {
    return std::chrono::duration<double>(SteadyClock::now() - t).count();
}

// Whether a GL renderer runs on a software rasteriser, which costs more than SDL's own.
bool OnSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01 /* GL_RENDERER */);
    if (!name) return false;
    const std::string text = reinterpret_cast<const char*>(name);
    return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
           text.find("Software") != std::string::npos;
}

bool HasGpuDevice() {
#ifndef __linux__
    return true;
#endif
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

class Desktop {
public:
    Desktop(DesktopFlags flags) : flags_(std::move(flags)), started_(SteadyClock::now()) {}
    ~Desktop();
    int Run();
    // The window's own script commands (`screenshot`, `mouse`, `window`, `rect`) as rows of the host's
    // command table.
    void AddScriptCommands(CommandTable& table);

private:
    bool OpenWindow(std::string& error);
    bool StartGame(std::string& error);
    // Every new engine, before its first scene wakes: the drawing caches and the mixer (made once)
    // and the window's services plugged in.
    void Attach(Engine& engine);
    void ConnectServices(Engine& engine);
    // The window's services on the engine the game runs on now (Attach plugs them into each new one
    // already; this keeps them there whatever starts an engine) and the sound's pause following it.
    void EnsureConnected();
    std::string MouseCommand(const std::string& args);
    std::string WindowCommand(const std::string& args);
    std::string KeyboardCommand(const std::string& args);
    // `rect ADDR`: where an interface element is on the window, in the pixels `mouse` takes.
    std::string ElementRect(const std::string& addr);
    int RunRealTime();
    int RunScript();
    // --record: the showcase at a fixed 30 frames a second, every frame saved as a numbered PNG.
    int RunRecording();
    // Real events, and in a script the ones its `mouse` and `window` commands inject.
    void HandleEvent(const SDL_Event& e, bool injected = false);
    void TypeKey(int32_t sym);  // an editing key for the focused text field
    void Pointer(Input::Phase phase, int windowX, int windowY);
    // Mouse positions are in window points; drawing is in pixels (more of them on a high-DPI screen).
    float PixelsPerPoint() const;
    Vec2 ToCanvas(int windowX, int windowY) const;
    void SetPaused(bool paused);
    void FollowPause();
    void AfterFrame(float dt);
    // Draws the scene when it changed (or always with `force`); true when the window needs a present.
    bool Draw(bool force);
    bool Screenshot(const std::string& file, std::string& error);
    void Present();
    Engine& Eng() { return host_->App().Eng(); }
    // Start-up timings on stderr with HYBRIDLAB_STATS set.
    void ReportSpeed();
    void Mark(const char* what) const {
        if (SDL_getenv("HYBRIDLAB_STATS")) std::fprintf(stderr, "hybridlab stats: %s at %.0f ms\n", what, SecondsSince(started_) * 1000);
    }
    Scene* ActiveScene() { return host_ ? Eng().ActiveScene() : nullptr; }

    DesktopFlags flags_;
    SteadyClock::time_point started_;
    bool sdlUp_ = false;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<SceneDrawer> drawer_;
    std::unique_ptr<SoundPlayer> sound_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<SessionRecorder> recorder_;  // with --record-session
    ViewMapping view_;
    FrontEnd input_{[this](SceneObject& o) { drawer_->Shake(&o); }};
    bool running_ = true;
    bool needsDraw_ = true;
    bool showWhole_ = true;
    const Engine* connected_ = nullptr;
    bool soundPaused_ = false;
    SteadyClock::time_point lastPresent_{};
    SteadyClock::time_point lastTouch_ = SteadyClock::now();  // the player's last press, drag or wheel
    // What the speed measurements read.
    uint64_t frames_ = 0, presents_ = 0;
    double drawnShare_ = 0;  // window areas drawn, summed over frames
    double firstPresentSeconds_ = -1;
    SteadyClock::time_point speedSince_ = SteadyClock::now();
    std::clock_t cpuSince_ = std::clock();
    uint64_t framesSince_ = 0;
};

Desktop::~Desktop() {
    host_.reset();  // the game ends before the window and the mixer it draws and plays through
    sound_.reset();
    drawer_.reset();
    sprites_.reset();
    texts_.reset();
    fonts_.reset();
    renderer_.reset();
    window_.reset();
    if (sdlUp_) {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
}

bool Desktop::OpenWindow(std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    sdlUp_ = true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);

    int w = flags_.windowWidth, h = flags_.windowHeight;
    if (w == 0) {
        // Portrait, as tall as the screen comfortably allows.
        SDL_Rect usable{0, 0, 1280, 800};
        SDL_GetDisplayUsableBounds(0, &usable);
        h = std::min(static_cast<int>(usable.h * 0.9), 1920);
        w = h * 9 / 16;
        if (w > usable.w) {
            w = usable.w;
            h = w * 16 / 9;
        }
    }
    const Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    const auto makeWindow = [&] {
        window_.reset(SDL_CreateWindow("hybridlab", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, windowFlags));
        return window_ != nullptr;
    };
    if (!makeWindow()) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    const bool chosen = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
    if (!chosen && !HasGpuDevice()) {
        // No graphics device: any GL would run on the processor, slower than SDL's own drawing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_)
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (renderer_ && !chosen && OnSoftwareGl(renderer_.get())) {
        // A GL on the processor is slower than SDL's own software drawing: draw with that instead.
        renderer_.reset();
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!makeWindow()) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    Mark("renderer");
    fonts_ = std::make_unique<Fonts>();
    std::string fontError;
    if (!fonts_->Open(fontError)) std::fprintf(stderr, "hybridlab: %s\n", fontError.c_str());
    texts_ = std::make_unique<TextCache>(renderer_.get(), *fonts_);
    Mark("fonts");
    return true;
}

namespace {
// The locale's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), then the system's list as SDL reads it
// (the same variables on Linux, the user's settings elsewhere).
std::vector<std::string> DesktopLanguages() {
    std::vector<std::string> languages = LanguagesOfLocale([](const char* name) { return std::getenv(name); });
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language; ++l)
            languages.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : std::string()));
        SDL_free(locales);
    }
    return languages;
}
}  // namespace

bool Desktop::StartGame(std::string& error) {
    AppOptions options = flags_.app;
    if (!flags_.scene.empty()) {
        // A showcase shares nothing with the game: it opens by itself on a store of its own, so the
        // saved game is neither read nor written.
        Content content;
        if (!content.Load(options.contentDir.empty() ? DefaultContentDir() : options.contentDir, error)) return false;
        options.firstScene = FindShowcase(content, flags_.scene, error);
        if (options.firstScene < 0) return false;
        options.memoryStore = true;
    }
    if (!flags_.script.empty()) {
        // A script plays on the host's own clock, which it sets and moves, and lists analytics events.
        options.manualClock = true;
        options.recordAnalytics = true;
    }
    if (!flags_.recordSession.empty()) {
        // A recorded session plays on a device clock of its own, which follows the system's and is
        // written down with every move, and starts from the saved game as it is on disk now.
        recorder_ = std::make_unique<SessionRecorder>();
        if (!recorder_->Open(flags_.recordSession, error)) return false;
        options.manualClock = true;
        options.clockUtcTicks = SystemUtcTicks();
        options.tzMinutes = SystemTzMinutes();
        const auto dataDir = options.dataDir.empty() ? DefaultDataDir(options.appName) : options.dataDir;
        std::map<std::string, PrefValue> saved;
        if (std::filesystem::exists(StorePathIn(dataDir))) saved = SqliteBackend(StorePathIn(dataDir)).LoadAll();
        recorder_->Begin(saved, *options.clockUtcTicks, *options.tzMinutes, options.seed);
    }
    // A player's window speaks the desktop's language; a script or a recorded session plays as the host
    // replays it, in the language list's choice.
    if (flags_.script.empty() && !recorder_) options.deviceLanguages = DesktopLanguages();
    options.beforeFirstScene = [this](Engine& engine) { Attach(engine); };
    host_ = std::make_unique<Host>(options);
    if (!host_->Start(error)) return false;
    // A script or a screenshot plays the same on every machine: its import asks for a typed path.
    if (flags_.script.empty() && flags_.screenshot.empty()) InstallPortalFileDialog(CurrentSaveTransferHooks());
    if (recorder_) recorder_->Attach(*host_);
    Mark("game");
    return true;
}

void Desktop::Attach(Engine& engine) {
    // The canvas takes the window's aspect from the first scene on: the whole window is the game.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    engine.SetScreenSize(static_cast<float>(w), static_cast<float>(h));
    if (!sound_) {
        // A relaunch reads the same content: the caches and the mixer of the first start stay.
        const Content& content = engine.GetContent();
        sprites_ = std::make_unique<SpriteCache>(renderer_.get(), content.Sprites(), *fonts_, content.Dir());
        drawer_ = std::make_unique<SceneDrawer>(renderer_.get(), *sprites_, *texts_);
        sound_ = std::make_unique<SoundPlayer>(content.Sounds());
        sound_->Open();
        Mark("sound");
    }
    ConnectServices(engine);
}

void Desktop::EnsureConnected() {
    if (&Eng() != connected_) ConnectServices(Eng());
    FollowPause();
}

void Desktop::ConnectServices(Engine& engine) {
    connected_ = &engine;
    engine.Audio().SetPlayer([this](const std::string& name) { sound_->PlayEffect(name); });
    engine.Audio().SetMusicSwitch([this](bool on) { sound_->SetMusic(on); });
    engine.Audio().SetMuteSwitch([this](bool music, bool effects) { sound_->SetMuted(music, effects); });
    sound_->SetMuted(engine.Audio().MusicMuted(), engine.Audio().EffectsMuted());
    // The music as this engine has it: a relaunched game starts silent until it switches the music on.
    sound_->SetMusic(engine.Audio().MusicOn());
    // The engine holds this call: it may run while the first scene wakes, before the host has the game.
    engine.GetHaptics().OnPulse([this, &engine] { input_.Pulse(engine); });
}

int Desktop::Run() {
    std::string error;
    const bool opened = OpenWindow(error);
    Mark("window");
    if (!opened || !StartGame(error)) {
        std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
        return 1;
    }
    Mark("started");
    // SIGTERM, SIGINT and SIGHUP end the game as closing the window does (SDL's own catch of the first
    // two is replaced, and the third would kill it unsaved).
    CatchExitSignals();
    const int code = !flags_.record.empty() ? RunRecording() : flags_.script.empty() ? RunRealTime() : RunScript();
    // Leaving is the app going to the background for good: the game saves what it holds.
    EnsureConnected();
    if (!Eng().Paused()) {
        if (recorder_) recorder_->SetPaused(true, SystemUtcTicks());
        else Eng().SetPaused(true);
    }
    host_->App().Store().Save();  // what changed while paused, too
    if (recorder_) recorder_->Finish();
    if (SDL_getenv("HYBRIDLAB_STATS")) {
        const double seconds = SecondsSince(started_);
        const std::string first =
            presents_ ? std::to_string(std::lround(firstPresentSeconds_ * 1000)) + " ms" : std::string("never drawn");
        std::fprintf(stderr,
                     "hybridlab stats: frames %llu, drawn %llu (%.1f windows' worth), %.1f s, %.1f frames/s, "
                     "first frame %s\n",
                     static_cast<unsigned long long>(frames_), static_cast<unsigned long long>(presents_), drawnShare_,
                     seconds, static_cast<double>(frames_) / seconds, first.c_str());
    }
    return code;
}

// ----------------------------------------------------------------------------------------------
// Playing

int Desktop::RunRealTime() {
    const bool fixedStep = !flags_.screenshot.empty();
    const int64_t frameLimit = flags_.frames ? *flags_.frames : fixedStep ? kScreenshotFrames : 0;
    auto last = SteadyClock::now();
    auto next = last;
    while (running_ && !ExitSignalCaught()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (!running_) break;
        const auto now = SteadyClock::now();
        const float measured = FrontEnd::GameStep(static_cast<float>(std::chrono::duration<double>(now - last).count()));
        last = now;
        if (Eng().Paused()) {
            // Suspended: nothing runs and nothing changes, so wait for the window to come back.
            if (Draw(false)) Present();
            SDL_WaitEventTimeout(nullptr, 100);
            next = SteadyClock::now();
            continue;
        }
        float dt = fixedStep ? static_cast<float>(kFramePeriod) : measured;
        if (recorder_) dt = recorder_->BeforeFrame(dt, SystemUtcTicks());
        host_->App().Frame(dt);
        if (recorder_) recorder_->AfterFrame();
        AfterFrame(dt);
        ++frames_;
        if (const std::string& failed = Eng().Loader().LastError(); !failed.empty()) {
            std::fprintf(stderr, "hybridlab: %s\n", failed.c_str());  // a scene that cannot load ends the game
            return 1;
        }
        if (host_->QuitRequested()) break;
        if (frameLimit && static_cast<int64_t>(frames_) >= frameLimit) break;
        const bool watching = !fixedStep && SecondsSince(lastTouch_) >= kWatchingAfterSeconds;
        if ((!watching || frames_ % kWatchedFramesPerDrawing == 0) && Draw(false)) Present();
        ReportSpeed();
        // Our own cap: not every renderer that reports vsync waits for it.
        next += std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(kFramePeriod));
        const auto after = SteadyClock::now();
        if (next < after - std::chrono::milliseconds(50)) next = after;  // fell far behind: start afresh
        if (next > after) {
            const double wait = std::chrono::duration<double>(next - after).count();
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    int code = 0;
    if (!flags_.screenshot.empty()) {
        std::string error;
        if (!Screenshot(flags_.screenshot, error)) {
            std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
            code = 1;
        }
    }
    return code;
}

int Desktop::RunRecording() {
    constexpr int kFps = 30, kStepsPerPicture = 2;
    const std::filesystem::path dir = flags_.record;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "hybridlab: cannot make the folder %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    // As long as the showcase says it plays (or --frames), from its first frame to its final picture.
    int64_t frames = 10 * kFps;
    if (flags_.frames) frames = *flags_.frames;
    else if (const auto* length = ActiveScene() ? ActiveScene()->FirstOfType<ShowcaseLength>(true) : nullptr)
        frames = static_cast<int64_t>(std::ceil(length->seconds * kFps));
    for (int64_t i = 1; i <= frames && running_; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        // The game runs at the phone's 60 frames a second (a scene's per-frame steps keep their pace);
        // every second frame is kept.
        for (int step = 0; step < kStepsPerPicture; ++step) {
            const float dt = 1.0f / (kFps * kStepsPerPicture);
            host_->App().Frame(dt);
            AfterFrame(dt);
            ++frames_;
        }
        std::string error;
        if (!Screenshot(RecordedFrame(dir, static_cast<int>(i)).string(), error)) {
            std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("recorded %lld frames at %d frames a second to %s\n", static_cast<long long>(frames), kFps,
                RecordedFrame(dir, 1).string().c_str());
    const std::filesystem::path video = dir / (flags_.scene + ".mp4");
    std::string error;
    if (EncodeVideo(dir, kFps, video, error)) std::printf("video %s\n", video.string().c_str());
    else std::printf("%s; the pictures are kept\n", error.c_str());
    return 0;
}

// With HYBRIDLAB_STATS, every five seconds: the frame rate and the share of a processor core used.
void Desktop::ReportSpeed() {
    if (!SDL_getenv("HYBRIDLAB_STATS")) return;
    const double wall = SecondsSince(speedSince_);
    if (wall < 5) return;
    const double cpu = static_cast<double>(std::clock() - cpuSince_) / CLOCKS_PER_SEC;
    std::fprintf(stderr, "hybridlab stats: scene %d, %.1f frames/s, %.0f %% of a core\n", Eng().Loader().ActiveIndex(),
                 static_cast<double>(frames_ - framesSince_) / wall, 100 * cpu / wall);
    speedSince_ = SteadyClock::now();
    cpuSince_ = std::clock();
    framesSince_ = frames_;
}

int Desktop::RunScript() {
    // "-" reads the commands from standard input, as they are typed or piped in; a caught exit signal
    // ends the wait for the next one.
    const int fd = flags_.script == "-" ? STDIN_FILENO : ::open(flags_.script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "hybridlab: cannot read the script %s\n", flags_.script.c_str());
        return 1;
    }
    LineReader in(fd);
    AddScriptCommands(host_->Commands());
    host_->SetFrameObserver([this] { AfterFrame(host_->FrameTime()); ++frames_; });
    if (Draw(true)) Present();
    std::string line;
    while (running_ && !host_->QuitRequested() && in.Next(line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const size_t last = line.find_last_not_of(" \t\r");
        const std::string command = line.substr(first, last - first + 1);
        const std::string answer = host_->Execute(command);
        EnsureConnected();
        std::cout << answer << std::endl;
    }
    if (fd != STDIN_FILENO) ::close(fd);
    if (Draw(false)) Present();
    return 0;
}

void Desktop::AddScriptCommands(CommandTable& table) {
    table.Add({"screenshot", "screenshot FILE", "desktop only: the window's picture as a PNG", kRestOfLine,
               [this](const std::string& file) {
                   if (file.empty()) return std::string("error usage: screenshot FILE");
                   std::string error;
                   return Screenshot(file, error) ? std::string("ok") : "error " + error;
               }});
    table.Add({"mouse", "mouse down|move|up X Y", "desktop only: a mouse press, drag or release at window pixels", 3,
               [this](const std::string& args) { return MouseCommand(args); }});
    table.Add({"keyboard", "keyboard \"TEXT\"|backspace|delete|left|right|home|end|enter",
               "desktop only: typed text (JSON-quoted) or an editing key, as the keyboard's events", kRestOfLine,
               [this](const std::string& args) { return KeyboardCommand(args); }});
    table.Add({"window", "window focus-lost|focus-gained|minimised|restored|hidden|shown|close",
               "desktop only: a window event, handled as the real one", 1,
               [this](const std::string& args) { return WindowCommand(args); }});
    // The address is the rest of the line (names may hold spaces).
    table.Add({"rect", "rect ADDR",
               "desktop only: an interface element's box on the window, ok [LEFT,TOP,WIDTH,HEIGHT] in the pixels mouse takes",
               kRestOfLine, [this](const std::string& addr) { return ElementRect(addr); }});
    table.Add({"mixer", "mixer",
               "desktop only: the sound mixer now, ok {\"open\":...,\"music\":...,\"musicVolume\":...,\"effectsVolume\":...}", 0,
               [this](const std::string&) {
                   return sound_ ? "ok " + sound_->MixerState() : std::string("error the mixer is not open");
               }});
}

// Window pixels, as the mouse reports them; handled as a real press, drag or release.
std::string Desktop::MouseCommand(const std::string& args) {
    std::istringstream in(args);
    std::string what, extra;
    float x = 0, y = 0;
    if (!(in >> what >> x >> y) || (in >> extra) || (what != "down" && what != "move" && what != "up"))
        return "error usage: mouse down|move|up X Y";
    SDL_Event e{};
    e.type = what == "down" ? SDL_MOUSEBUTTONDOWN : what == "up" ? SDL_MOUSEBUTTONUP : SDL_MOUSEMOTION;
    if (e.type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
        e.motion.state = input_.Held() ? SDL_BUTTON_LMASK : 0;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
        e.button.clicks = 1;
    }
    HandleEvent(e, true);
    return "ok";
}

// SDL's text input and key events, handled as the real ones.
std::string Desktop::KeyboardCommand(const std::string& args) {
    static const std::pair<const char*, SDL_Keycode> kKeys[] = {
        {"backspace", SDLK_BACKSPACE}, {"delete", SDLK_DELETE}, {"left", SDLK_LEFT}, {"right", SDLK_RIGHT},
        {"home", SDLK_HOME},           {"end", SDLK_END},       {"enter", SDLK_RETURN}};
    SDL_Event e{};
    if (!args.empty() && args[0] == '"') {
        const auto j = nlohmann::json::parse(args, nullptr, false);
        // SDL hands typed text over in pieces of at most 31 bytes.
        if (!j.is_string() || j.get<std::string>().size() >= sizeof e.text.text)
            return "error usage: keyboard \"TEXT\" (JSON-quoted, at most 31 bytes)";
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, j.get<std::string>().c_str(), sizeof e.text.text - 1);
        HandleEvent(e, true);
        return "ok";
    }
    for (const auto& [name, code] : kKeys)
        if (args == name) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = code;
            HandleEvent(e, true);
            return "ok";
        }
    return "error usage: keyboard \"TEXT\"|backspace|delete|left|right|home|end|enter";
}

std::string Desktop::WindowCommand(const std::string& what) {
    static const std::pair<const char*, SDL_WindowEventID> kEvents[] = {
        {"focus-lost", SDL_WINDOWEVENT_FOCUS_LOST}, {"focus-gained", SDL_WINDOWEVENT_FOCUS_GAINED},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED},   {"restored", SDL_WINDOWEVENT_RESTORED},
        {"hidden", SDL_WINDOWEVENT_HIDDEN},         {"shown", SDL_WINDOWEVENT_SHOWN},
        {"close", SDL_WINDOWEVENT_CLOSE}};
    for (auto [name, id] : kEvents)
        if (what == name) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = static_cast<Uint8>(id);
            HandleEvent(e, true);
            return "ok";
        }
    return "error usage: window focus-lost|focus-gained|minimised|restored|hidden|shown|close";
}

std::string Desktop::ElementRect(const std::string& addr) {
    if (addr.empty()) return "error usage: rect ADDR";
    SceneObject* o = nullptr;
    Component* component = nullptr;
    std::string error;
    if (!ObjectOf(ActiveScene(), addr, o, component, error)) return "error " + error;
    return FrontEnd::RectAnswer(component ? component->Object() : *o, view_, PixelsPerPoint());
}

void Desktop::AfterFrame(float dt) {
    EnsureConnected();
    Engine& e = Eng();
    input_.AfterFrame(e);
    drawer_->Advance(dt);
    texts_->EndFrame();
    if (flags_.script.empty()) return;
    // A script's frames run as fast as they can: keep the window alive and show one in a while.
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) HandleEvent(ev);
    if (SecondsSince(lastPresent_) >= kFramePeriod && Draw(false)) Present();
}

void Desktop::HandleEvent(const SDL_Event& e, bool injected) {
    if (e.type == SDL_QUIT) {
        running_ = false;
        return;
    }
    // While a script plays or a screenshot is taken, only what the run itself injects reaches the game,
    // so that every run is the same (another window taking the focus must not pause a capture).
    if ((!flags_.script.empty() || !flags_.screenshot.empty()) && !injected) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) needsDraw_ = true;
        return;
    }
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
        e.type == SDL_MOUSEWHEEL || e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION)
        lastTouch_ = SteadyClock::now();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // Closing the window: the app is paused (the game saves) and quits.
                    SetPaused(true);
                    running_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: SetPaused(true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: SetPaused(false); break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: needsDraw_ = true; break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) Pointer(Input::Phase::Down, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION: Pointer(Input::Phase::Move, e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) Pointer(Input::Phase::Up, e.button.x, e.button.y);
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            if (host_) input_.Wheel(Eng(), ToCanvas(x, y), static_cast<float>(e.wheel.y) * -80.0f);
            break;
        }
        // The keyboard, for the text field that has the focus (SDL gives typed text as UTF-8).
        case SDL_TEXTINPUT:
            if (host_) Eng().GetInput().QueueText(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (host_) TypeKey(e.key.keysym.sym);
            break;
        default: break;
    }
}

void Desktop::TypeKey(int32_t sym) {
    static const std::pair<SDL_Keycode, Input::Key> kKeys[] = {
        {SDLK_BACKSPACE, Input::Key::Backspace}, {SDLK_DELETE, Input::Key::Delete}, {SDLK_LEFT, Input::Key::Left},
        {SDLK_RIGHT, Input::Key::Right},         {SDLK_HOME, Input::Key::Home},     {SDLK_END, Input::Key::End},
        {SDLK_RETURN, Input::Key::Enter},        {SDLK_KP_ENTER, Input::Key::Enter}};
    for (const auto& [code, key] : kKeys)
        if (sym == code) return Eng().GetInput().QueueKey(key);
}

float Desktop::PixelsPerPoint() const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    return static_cast<float>(view_.width) / static_cast<float>(std::max(ww, 1));
}

Vec2 Desktop::ToCanvas(int windowX, int windowY) const {
    const float ratio = PixelsPerPoint();
    return view_.ToCanvas(static_cast<float>(windowX) * ratio, static_cast<float>(windowY) * ratio);
}

void Desktop::Pointer(Input::Phase phase, int windowX, int windowY) {
    if (!host_) return;
    const Vec2 p = ToCanvas(windowX, windowY);
    if (!input_.Pointer(Eng(), phase, p)) return;
    if (recorder_) recorder_->Pointer(phase, p);
    else Eng().GetInput().Queue(phase, p);
}

void Desktop::SetPaused(bool paused) {
    if (!host_) return;
    const auto pause = [this](bool p) {
        if (recorder_) recorder_->SetPaused(p, SystemUtcTicks());
        else Eng().SetPaused(p);
    };
    if (input_.SetPaused(Eng(), paused, pause)) FollowPause();
}

void Desktop::FollowPause() {
    // The sound holds still while the app is paused, however it was paused (the host's `pause` too).
    const bool paused = Eng().Paused();
    if (paused == soundPaused_) return;
    soundPaused_ = paused;
    sound_->SetPaused(paused);
}

// ----------------------------------------------------------------------------------------------
// Drawing

bool Desktop::Draw(bool force) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    Eng().SetScreenSize(static_cast<float>(w), static_cast<float>(h));
    const ViewMapping view = ViewMapping::FitCanvas(w, h, Eng().CanvasSize());
    const bool moved = view.width != view_.width || view.height != view_.height;
    view_ = view;
    // HYBRIDLAB_FULL_REDRAW draws every frame whole: the picture to compare the partial drawing with.
    const bool whole = moved || SDL_getenv("HYBRIDLAB_FULL_REDRAW") != nullptr;
    // A forced drawing (a screenshot) is exact; otherwise what moved by less than a pixel waits.
    const bool changed = drawer_->Build(ActiveScene(), view_, force || whole ? SubPixel::Exact : SubPixel::Hold);
    if (!changed && !force && !needsDraw_ && !moved) return false;
    showWhole_ |= needsDraw_ || moved;  // uncovered or resized: the whole window goes to the screen
    needsDraw_ = false;
    drawer_->Submit(whole);
    drawnShare_ += drawer_->LastDrawnShare();
    return true;
}

void Desktop::Present() {
    drawer_->Present(showWhole_);
    showWhole_ = false;
    lastPresent_ = SteadyClock::now();
    if (presents_++ == 0) firstPresentSeconds_ = SecondsSince(started_);
}

bool Desktop::Screenshot(const std::string& file, std::string& error) {
    Draw(true);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    bool ok = shot && SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The window's pixels carry no meaningful alpha: the picture is opaque.
        SDL_SetSurfaceBlendMode(shot.get(), SDL_BLENDMODE_NONE);
        auto* px = static_cast<uint32_t*>(shot->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * (shot->pitch / 4) + x] |= 0xFF000000u;
        ok = IMG_SavePNG(shot.get(), file.c_str()) == 0;
    }
    if (!ok) error = "cannot save the screenshot " + file + ": " + SDL_GetError();
    Present();
    return ok;
}

}  // namespace

int RunDesktop(int argc, char** argv, int firstArg) {
#ifdef __GLIBC__
    // One malloc arena for every thread (the pictures' painting helpers, the mixer's, SDL's): an
    // arena of a thread's own keeps what the thread freed from everyone else, megabytes for a
    // window that allocates little after its start.
    mallopt(M_ARENA_MAX, 1);
#endif
    DesktopFlags flags;
    std::string error;
    if (!ParseDesktopFlags(argc, argv, firstArg, flags, error)) {
        std::fprintf(stderr, "hybridlab: %s\n%s", error.c_str(), DesktopUsage().c_str());
        return 2;
    }
    if (flags.help) {
        // The script commands as a script reaches them: the host's table with the window's rows in it.
        Host commands(flags.app);
        Desktop(flags).AddScriptCommands(commands.Commands());
        std::vector<std::string> showcases;
        Content content;
        std::string contentError;
        if (content.Load(flags.app.contentDir.empty() ? DefaultContentDir() : flags.app.contentDir, contentError))
            for (const ShowcaseScene& s : ShowcaseScenes(content)) showcases.push_back(s.name);
        std::printf("%s\nScript commands (--script FILE):\n%s", DesktopFlagsHelp(showcases).c_str(),
                    commands.Commands().Help().c_str());
        return 0;
    }
    if (flags.version) {
        std::printf("%s %s\n", GameName(), GameVersion());
        return 0;
    }
    return Desktop(std::move(flags)).Run();
}

}  // namespace hl
