// The game in a browser page: the page's script drives it once a frame (requestAnimationFrame) and
// hands in the pointer and the page being hidden or shown; the game draws through the same scene walk
// as the window, into triangle batches that the page submits to WebGL.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/draw/front_end.h"
#include "app/draw/scene_walk.h"
#include "app/draw/sound_recipe.h"
#include "app/host/address.h"
#include "app/host/command_table.h"
#include "app/host/game_app.h"
#include "app/host/host.h"
#include "app/web/gl_batches.h"
#include "app/web/web_bridge.h"
#include "app/web/web_sources.h"
#include "platform/scene/content.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/ui.h"

namespace hl {

namespace {

constexpr int kSoundRate = 44100;
constexpr const char* kMusicName = "music";
// What a frame may spend making new pictures and labels; the rest follow in the next frames.
constexpr std::chrono::microseconds kTextureBudget{4000};

class WebGame {
public:
    bool Start(const std::string& languages, std::string& error);
    // One frame of `dt` seconds in a drawable of width x height pixels; true when the batches changed.
    bool Frame(float dt, int width, int height);
    void Pointer(Input::Phase phase, float x, float y);
    void Wheel(float x, float y, float dy);
    void SetHidden(bool hidden);
    // The page can play sound now: the music wanted meanwhile is made and starts.
    void SoundUnlocked() {
        if (host_ && musicOn_) Music(true);
    }

    // A line of the host's command language (the page's tests read the game through it).
    std::string Command(const std::string& line) { return host_ ? host_->Execute(line) : "error the game is not running"; }
    const GlBatches& Batches() const { return batches_; }
    // Where the last drawn frame changed, in drawable pixels; empty when the whole canvas is to be
    // drawn (the first frame, a new size, the page shown again).
    const std::vector<PixelRect>& ChangedAreas() const { return changed_; }
    bool DrawWhole() const { return drawWhole_; }
    double LogicMs() const { return logicFrames_ ? logicMs_ / static_cast<double>(logicFrames_) : 0; }
    void ResetLogicTime() { logicMs_ = 0, logicFrames_ = 0; }

private:
    void Attach(Engine& engine);
    // `rect ADDR`: an interface element's box on the canvas, in drawable pixels.
    std::string ElementRect(const std::string& addr);
    void Play(const std::string& name);
    void Music(bool on);
    Engine& Eng() { return host_->App().Eng(); }
    Scene* ActiveScene() { return host_ ? Eng().ActiveScene() : nullptr; }

    std::unique_ptr<Host> host_;
    std::unique_ptr<WebSources> sources_;
    std::unique_ptr<SceneWalk> walk_;
    nlohmann::json sounds_;
    ViewMapping view_;
    DrawList frame_, last_;
    DirtyAreas dirty_;
    GlBatches batches_;
    FrontEnd input_{[this](SceneObject& o) { walk_->Shake(&o); }};
    bool wholeNext_ = true;  // the next frame drawn covers the whole canvas
    bool drawWhole_ = true;
    std::vector<PixelRect> changed_;
    bool musicOn_ = false;
    double logicMs_ = 0;
    uint64_t logicFrames_ = 0;
};

bool WebGame::Start(const std::string& languages, std::string& error) {
    AppOptions options;
    // The browser's languages (navigator.languages), most preferred first, as the page hands them over.
    std::stringstream list(languages);
    for (std::string tag; std::getline(list, tag, ',');)
        if (!tag.empty()) options.deviceLanguages.push_back(tag);
    options.dataDir = "/data";
    options.developerLogFile = false;  // the page's console is the developer's log
    options.contentDir = "/content";
    options.beforeFirstScene = [this](Engine& engine) { Attach(engine); };
    host_ = std::make_unique<Host>(options);
    host_->Commands().Add({"rect", "rect ADDR",
                           "browser only: an interface element's box on the canvas, ok [LEFT,TOP,WIDTH,HEIGHT] in drawable pixels",
                           kRestOfLine, [this](const std::string& addr) { return ElementRect(addr); }});
    if (!host_->Start(error)) {
        host_.reset();
        return false;
    }
    return true;
}

std::string WebGame::ElementRect(const std::string& addr) {
    if (addr.empty()) return "error usage: rect ADDR";
    SceneObject* o = nullptr;
    Component* component = nullptr;
    std::string error;
    if (!ObjectOf(ActiveScene(), addr, o, component, error)) return "error " + error;
    return FrontEnd::RectAnswer(component ? component->Object() : *o, view_);
}

void WebGame::Attach(Engine& engine) {
    if (!sources_) {
        const Content& content = engine.GetContent();
        sources_ = std::make_unique<WebSources>(content.Sprites(), content.Dir().string());
        walk_ = std::make_unique<SceneWalk>(*sources_);
        sounds_ = content.Sounds();
    }
    engine.Audio().SetPlayer([this](const std::string& name) { Play(name); });
    engine.Audio().SetMusicSwitch([this](bool on) { Music(on); });
    Music(engine.Audio().MusicOn());
    engine.GetHaptics().OnPulse([this, &engine] {
        web::Vibrate();
        input_.Pulse(engine);
    });
}

// A sound is synthesised once, the first time it plays, and then kept by the page. Before the first
// touch no browser plays a sound: nothing is made for one that could not be heard.
void WebGame::Play(const std::string& name) {
    if (!web::SoundUnlocked()) return;
    if (!web::HasSound(name)) {
        SoundBuffer buffer;
        std::string error;
        if (!SynthesiseSound(sounds_, name, kSoundRate, buffer, error)) {
            std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
            web::AddSound(name, nullptr, 0, kSoundRate, false);  // silent from now on, reported once
            return;
        }
        web::AddSound(name, buffer.samples.data(), static_cast<int>(buffer.samples.size()), buffer.rate, buffer.loop);
    }
    web::PlaySound(name);
}

// The music is long to synthesise and silent until the first touch: it is made then (SoundUnlocked).
void WebGame::Music(bool on) {
    musicOn_ = on;
    if (on && web::SoundUnlocked() && !web::HasSound(kMusicName)) {
        SoundBuffer buffer;
        std::string error;
        if (SynthesiseSound(sounds_, kMusicName, kSoundRate, buffer, error))
            web::AddSound(kMusicName, buffer.samples.data(), static_cast<int>(buffer.samples.size()), buffer.rate, true);
        else
            std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
    }
    web::SetMusic(kMusicName, on);
}

bool WebGame::Frame(float dt, int width, int height) {
    if (!host_) return false;
    Engine& e = Eng();
    // The canvas takes the page's aspect before the frame, so the frame's starts see their screen:
    // the whole page, less the safe areas, is the game.
    e.SetScreenSize(static_cast<float>(width), static_cast<float>(height));
    if (!e.Paused()) {
        const double before = emscripten_get_now();
        host_->App().Frame(FrontEnd::GameStep(dt));
        logicMs_ += emscripten_get_now() - before;
        ++logicFrames_;
        input_.AfterFrame(e);
        walk_->Advance(dt);
        if (const std::string& failed = e.Loader().LastError(); !failed.empty()) {
            web::ShowMessage("The game could not go on: " + failed);
            host_.reset();
            return false;
        }
    }
    const ViewMapping view = ViewMapping::FitCanvas(width, height, Eng().CanvasSize());
    const bool resized = view.width != view_.width || view.height != view_.height;
    view_ = view;
    sources_->BeginFrame(kTextureBudget);
    walk_->Build(ActiveScene(), view_, frame_);
    FindChanges(frame_, last_, dirty_);
    sources_->EndFrame();
    // A picture or label left for a later frame is missing from this list, and its arrival is a
    // change like any other.
    if (dirty_.Empty() && !resized && !wholeNext_) return false;
    // The page keeps what it drew (the canvas keeps its drawing buffer) and draws again only the
    // changed areas: the rest of the picture stands as it was.
    drawWhole_ = wholeNext_ || resized;
    wholeNext_ = false;
    changed_ = dirty_.Areas();
    dirty_.Clear();
    batches_.Build(frame_);
    std::swap(frame_, last_);
    return true;
}

void WebGame::Pointer(Input::Phase phase, float x, float y) {
    if (!host_) return;
    const Vec2 p = view_.ToCanvas(x, y);
    if (input_.Pointer(Eng(), phase, p)) Eng().GetInput().Queue(phase, p);
}

void WebGame::Wheel(float x, float y, float dy) {
    if (host_) input_.Wheel(Eng(), view_.ToCanvas(x, y), dy);
}

// The page hidden is the app going to the background: it pauses, and the game saves what it holds.
void WebGame::SetHidden(bool hidden) {
    if (!host_ || !input_.SetPaused(Eng(), hidden, [this](bool paused) { Eng().SetPaused(paused); })) return;
    web::SetSoundPaused(hidden);
    wholeNext_ = true;
}

WebGame* game = nullptr;

}  // namespace

}  // namespace hl

// What the page's script calls.
extern "C" {

// `languages`: the browser's, comma-separated, most preferred first (null: none known).
EMSCRIPTEN_KEEPALIVE int hl_start(const char* languages) {
    static hl::WebGame instance;
    std::string error;
    if (!instance.Start(languages ? languages : "", error)) {
        hl::web::ShowMessage("The game could not start: " + error);
        return 1;
    }
    hl::game = &instance;
    return 0;
}

// The answer to a line of the host's command language; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* hl_command(const char* line) {
    const std::string answer = hl::game ? hl::game->Command(line ? line : "") : "error the game is not running";
    char* out = static_cast<char*>(std::malloc(answer.size() + 1));
    std::memcpy(out, answer.c_str(), answer.size() + 1);
    return out;
}

EMSCRIPTEN_KEEPALIVE int hl_frame(float dt, int width, int height) { return hl::game && hl::game->Frame(dt, width, height) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void hl_pointer(int phase, float x, float y) {
    if (hl::game && phase >= 0 && phase <= 2) hl::game->Pointer(static_cast<hl::Input::Phase>(phase), x, y);
}

EMSCRIPTEN_KEEPALIVE void hl_wheel(float x, float y, float dy) {
    if (hl::game) hl::game->Wheel(x, y, dy);
}

EMSCRIPTEN_KEEPALIVE void hl_sound_unlocked() {
    if (hl::game) hl::game->SoundUnlocked();
}

EMSCRIPTEN_KEEPALIVE void hl_set_hidden(int hidden) {
    if (hl::game) hl::game->SetHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE const void* hl_vertices() { return hl::game->Batches().Vertices().data(); }
EMSCRIPTEN_KEEPALIVE int hl_vertex_count() { return static_cast<int>(hl::game->Batches().Vertices().size()); }
EMSCRIPTEN_KEEPALIVE const void* hl_indices() { return hl::game->Batches().Indices().data(); }
EMSCRIPTEN_KEEPALIVE int hl_index_count() { return static_cast<int>(hl::game->Batches().Indices().size()); }
EMSCRIPTEN_KEEPALIVE const void* hl_batches() { return hl::game->Batches().Batches().data(); }
EMSCRIPTEN_KEEPALIVE int hl_batch_count() { return static_cast<int>(hl::game->Batches().Batches().size()); }
// The areas of the canvas the last frame changed (x, y, width, height from the top left, in drawable
// pixels), or -1 when it is to be drawn whole.
EMSCRIPTEN_KEEPALIVE const void* hl_changed_areas() { return hl::game->ChangedAreas().data(); }
EMSCRIPTEN_KEEPALIVE int hl_changed_area_count() {
    return hl::game->DrawWhole() ? -1 : static_cast<int>(hl::game->ChangedAreas().size());
}

// The mean game-logic time of a frame since the last reset, in milliseconds.
EMSCRIPTEN_KEEPALIVE double hl_logic_ms() { return hl::game ? hl::game->LogicMs() : 0; }
EMSCRIPTEN_KEEPALIVE void hl_reset_logic_time() {
    if (hl::game) hl::game->ResetLogicTime();
}

}  // extern "C"

int main() { return 0; }

// A sprite painted from its recipe without starting the game, for the home-screen icons made at
// build time (scripts/web_icons.mjs): RGBA pixels (the caller frees them) and the size in out[0..1].
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* hl_paint_sprite(const char* name, int* out) {
    hl::Content content;
    std::string error;
    if (!content.Load("/content", error)) {
        std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
        return nullptr;
    }
    hl::SpritePainter painter(content.Sprites(), hl::GlyphSource{});
    hl::Picture picture;
    if (!painter.Paint(name, picture, error)) {
        std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
        return nullptr;
    }
    auto* pixels = static_cast<uint8_t*>(std::malloc(picture.rgba.size()));
    std::copy(picture.rgba.begin(), picture.rgba.end(), pixels);
    out[0] = picture.width;
    out[1] = picture.height;
    return pixels;
}
