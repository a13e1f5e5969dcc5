/*
 * Turns named recipes into textures and keeps them by name, failures included. Get paints one
 * sprite on the spot with the fonts; Prepare paints many at once on helper threads with
 * glyphless_, a painter without fonts, and leaves the recipes that need a glyph to Get. Textures
 * are made only on the calling thread, which must be the renderer's; the helpers' finished
 * pictures reach it through a list under a mutex.
 */
#include "app/desktop/sprite_cache.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "app/desktop/svg_raster.h"

namespace hl {

namespace {

constexpr unsigned kMostPaintingThreads = 4;

// Set on a painting thread when the recipe in hand asked for a glyph.
thread_local bool wantedGlyph = false;

// Both glyph calls set the flag and return an empty picture, so the recipe can run on, but Prepare
// throws its result away. The folder is captured by value, to outlive the argument.
GlyphSource SvgOnly(const std::filesystem::path& dir) {
    return {[](const std::string&) {
                wantedGlyph = true;
                return Picture{};
            },
            [](const std::string&, bool) {
                wantedGlyph = true;
                return Picture{};
            },
            [dir](const std::string& file, int w, int h, std::string& error) { return RasteriseSvg(dir / file, w, h, error); }};
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, nlohmann::json recipes, Fonts& fonts, std::filesystem::path contentDir)
    : renderer_(renderer),
      painter_(recipes,
               GlyphSource{[&fonts](const std::string& s) { return fonts.EmojiGlyph(s); },
                           [&fonts](const std::string& s, bool bold) { return fonts.TextGlyph(s, bold); },
                           [dir = contentDir](const std::string& file, int w, int h, std::string& error) {
                               return RasteriseSvg(dir / file, w, h, error);
                           }}),
      glyphless_(std::move(recipes), SvgOnly(contentDir)) {
    Picture white;
    white.width = white.height = 4;
    white.rgba.assign(4 * 4 * 4, 255);
    white_ = MakeTexture(renderer_, white);
    missing_ = MakeTexture(renderer_, SpritePainter::Missing());
}

const Texture* SpriteCache::Get(const std::string& name) {
    if (name.empty()) return white_.get();
    if (auto it = textures_.find(name); it != textures_.end()) return it->second ? it->second.get() : missing_.get();
    Picture picture;
    std::string error;
    if (painter_.Paint(name, picture, error)) {
        Keep(name, picture);
    } else {
        if (reported_.insert(name).second) std::fprintf(stderr, "hybridlab: %s\n", error.c_str());
        // A null entry marks a failed name: later calls find it and return the placeholder without
        // painting again.
        textures_[name] = nullptr;
    }
    const auto& kept = textures_[name];
    return kept ? kept.get() : missing_.get();
}

void SpriteCache::Keep(const std::string& name, const Picture& picture) {
    std::unique_ptr<Texture> made = MakeTexture(renderer_, picture);
    if (made) ++painted_;
    textures_[name] = std::move(made);
}

void SpriteCache::Prepare(const std::vector<std::string>& names) {
    std::vector<std::string> wanted;
    for (const std::string& name : names)
        if (!Has(name) && std::find(wanted.begin(), wanted.end(), name) == wanted.end()) wanted.push_back(name);
    if (wanted.empty()) return;
    // Helpers paint; this thread takes each picture as it is done and makes its texture at once (the
    // renderer is this thread's, and a picture kept no longer than that keeps the memory low), and
    // paints with the fonts a recipe that asked for a glyph.
    std::vector<Picture> pictures(wanted.size());
    std::vector<std::pair<size_t, bool>> finished;  // the picture, and whether it is painted
    std::mutex handOver;
    std::condition_variable handed;
    std::atomic<size_t> next{0};
    unsigned running = 0;
    const auto work = [&] {
        // Each index goes to one thread, so pictures[i] is written without the lock; the push
        // under the lock then hands it over.
        for (size_t i; (i = next.fetch_add(1)) < wanted.size();) {
            // Cleared for each recipe, or one glyph would send all this thread's later pictures to
            // be painted again with the fonts.
            wantedGlyph = false;
            std::string error;
            const bool done = glyphless_.Paint(wanted[i], pictures[i], error) && !wantedGlyph;
            std::lock_guard lock(handOver);
            finished.emplace_back(i, done);
            handed.notify_one();
        }
        std::lock_guard lock(handOver);
        --running;
        handed.notify_one();
    };
    const unsigned helpers = std::min<unsigned>({kMostPaintingThreads, std::max(1u, std::thread::hardware_concurrency()),
                                                 static_cast<unsigned>(wanted.size())});
    // Set before a thread starts: a helper that ended early would otherwise take the unsigned
    // count below zero.
    running = helpers;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
    std::unique_lock lock(handOver);
    for (;;) {
        handed.wait(lock, [&] { return !finished.empty() || running == 0; });
        // Empty here means running is 0 too, and a helper counts itself out after its last push,
        // so no picture can still come.
        if (finished.empty()) break;
        const auto [i, painted] = finished.back();
        finished.pop_back();
        // Released while the texture is made, so that helpers can hand over theirs meanwhile.
        lock.unlock();
        if (painted) Keep(wanted[i], pictures[i]);
        else Get(wanted[i]);  // with the fonts; a fault is reported as Get reports it
        pictures[i] = Picture{};
        lock.lock();
    }
    lock.unlock();
    for (std::thread& t : threads) t.join();
}

}  // namespace hl
