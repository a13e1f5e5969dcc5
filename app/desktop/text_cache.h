// Fonts and text labels. A label is rasterised once per text, pixel size, weight, wrap width and
// alignment, and kept as textures while it is drawn; nothing is re-rasterised unless it changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/draw/scene_walk.h"
#include "app/draw/text_align.h"
#include "app/draw/text_tags.h"
#include "app/desktop/texture.h"

namespace hl {

// Splits UTF-8 text into runs for the text font and the emoji font.
struct TextRun {
    bool emoji = false;
    std::string text;
};
std::vector<TextRun> SplitEmojiRuns(const std::string& utf8);

// A text broken into lines at a pixel size, as a label draws it.
struct TextLines {
    std::vector<std::string> lines;
    std::vector<int> widths;  // pixels of each line
    int width = 0, height = 0, lineSkip = 0;
};

// DejaVu Sans (regular and bold) and Debian's colour emoji font. SDL2_ttf has no fallback between
// fonts, so a label that mixes text and emoji is drawn in runs of the two.
class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // False (with a message) when the text fonts are missing; labels are then not drawn.
    bool Open(std::string& error);
    TTF_Font* Text(int pixelSize, bool bold);
    TTF_Font* Emoji() const { return emoji_; }
    // `text` (tags stripped) in lines: its own breaks, then words wrapped to `wrapPixels` (0: no wrap).
    // Empty (no lines) when the text font is missing.
    TextLines LayOut(const std::string& text, int pixelSize, bool bold, int wrapPixels);

    // A colour picture of an emoji sequence; empty when the emoji font cannot draw every glyph of it.
    Picture EmojiGlyph(const std::string& utf8);
    // White text with its coverage in alpha, for sprite recipes.
    Picture TextGlyph(const std::string& utf8, bool bold);

    // The pixels a run of one font takes; the scale of emoji pictures next to text of that size.
    int RunWidth(const TextRun& run, int pixelSize, bool bold);
    float EmojiScale(int pixelSize, bool bold);

private:
    std::string regularPath_, boldPath_;
    std::map<std::pair<int, bool>, TTF_Font*> text_;
    TTF_Font* emoji_ = nullptr;
};

// A laid-out text's size as the scene walk takes it; false when it has no lines.
inline bool MeasureLabel(const TextLines& laid, LabelSize& out) {
    if (laid.lines.empty()) return false;
    out = {laid.width, laid.height, laid.lineSkip, static_cast<int>(laid.lines.size())};
    return true;
}

struct Label {
    std::unique_ptr<Texture> ink;     // white text: drawn tinted with the label's colour
    std::unique_ptr<Texture> colour;  // emoji in their own colours (null without emoji)
    int width = 0, height = 0;        // pixels at the rasterised size
    int lines = 1, lineSkip = 0;
    uint64_t lastUsed = 0;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}

    // The label of `text` at `pixelSize`, wrapped to `wrapPixels` (0: no wrap). Null for empty text
    // or when fonts are missing.
    const Label* Get(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align);
    // The lines `text` is drawn in, measured without rasterising.
    TextLines LayOut(const std::string& text, int pixelSize, bool bold, int wrapPixels) {
        return fonts_.LayOut(text, pixelSize, bold, wrapPixels);
    }
    // Drops labels not drawn for a while.
    void EndFrame();
    uint64_t Rasterised() const { return rasterised_; }
    size_t Size() const { return labels_.size(); }

private:
    Label Rasterise(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::unordered_map<std::string, Label> labels_;
    uint64_t frame_ = 0;
    uint64_t rasterised_ = 0;
};

}  // namespace hl
