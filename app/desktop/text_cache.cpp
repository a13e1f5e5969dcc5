/*
 * Turns UTF-8 text into textures, using a text font and a bitmap emoji font. Text is split into
 * runs of one font each, Fonts::LayOut breaks it into lines and measures them, and
 * TextCache::Rasterise draws the runs at the measured positions. Both go through RunWidth, so the
 * layout and the drawing agree. TextCache keeps the finished labels and drops those that have gone
 * unused. SDL_ttf must be initialised before Fonts::Open and stay so until the Fonts object is
 * destroyed.
 */
#include "app/desktop/text_cache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace hl {

namespace {

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// The colour emoji font is one bitmap strike: every size gives 136 x 128 pixels a glyph.
constexpr int kEmojiStrikeSize = 109;
constexpr int kEmojiBitmapHeight = 128;
// Longest side of a label surface; LayOut clamps to it and whatever lies beyond is cut off.
constexpr int kMaxLabelPixels = 4096;

// Reads one code point; advances `i`. Malformed bytes read as U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        // Only one byte is skipped on bad input, so reading picks up again at the next valid lead
        // byte.
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Zero-width joiner, emoji variation selector and the five skin tones: these belong to the
// character before them and must not start a run of their own.
bool IsEmojiJoiner(uint32_t cp) { return cp == 0x200D || cp == 0xFE0F || (cp >= 0x1F3FB && cp <= 0x1F3FF); }

// Pictographs live in the emoji font; the older symbols only when asked for in emoji style (U+FE0F).
bool IsEmoji(uint32_t cp, uint32_t next) {
    if (cp >= 0x1F000 && cp <= 0x1FAFF) return true;
    return (cp >= 0x2190 && cp <= 0x2BFF) && next == 0xFE0F;
}

// A fully transparent ARGB surface, at least 1 x 1 pixel whatever size is asked for.
SurfacePtr BlankSurface(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

}  // namespace

// Looks one code point ahead, since a following U+FE0F decides whether an older symbol is emoji.
// "A", U+2764, U+FE0F, "B" gives three runs: text "A", emoji U+2764 with the selector dropped, and
// text "B". Malformed bytes are passed on as they were, not replaced.
std::vector<TextRun> SplitEmojiRuns(const std::string& utf8) {
    std::vector<TextRun> runs;
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t start = i;
        const uint32_t cp = NextCodePoint(utf8, i);
        // Decodes ahead on a copy, so `i` still marks the end of the current code point.
        size_t peek = i;
        const uint32_t next = i < utf8.size() ? NextCodePoint(utf8, peek) : 0;
        bool emoji = IsEmoji(cp, next);
        if (IsEmojiJoiner(cp) && !runs.empty()) emoji = runs.back().emoji;
        if (runs.empty() || runs.back().emoji != emoji) runs.push_back({emoji, ""});
        // Variation selectors and joiners draw nothing of their own in a font without shaping.
        if (!(emoji && cp == 0xFE0F)) runs.back().text.append(utf8, start, i - start);
    }
    return runs;
}

Fonts::Fonts() = default;

Fonts::~Fonts() {
    for (auto& [key, font] : text_) TTF_CloseFont(font);
    if (emoji_) TTF_CloseFont(emoji_);
}

bool Fonts::Open(std::string& error) {
    regularPath_ = std::string(kDejaVuDir) + "DejaVuSans.ttf";
    boldPath_ = std::string(kDejaVuDir) + "DejaVuSans-Bold.ttf";
    // The emoji font is optional: without it emoji_ stays null and emoji runs are drawn with the
    // text font.
    if (std::filesystem::exists(kEmojiFont)) emoji_ = TTF_OpenFont(kEmojiFont, kEmojiStrikeSize);
    if (!Text(32, false)) {
        error = "cannot open " + regularPath_ + ": " + TTF_GetError();
        return false;
    }
    // Without a bold file, bold requests open the regular one from here on. This works because
    // Text does not remember the failed attempt.
    if (!Text(32, true)) boldPath_ = regularPath_;
    return true;
}

// Opens a font once per size and weight and keeps it until the destructor, so callers must not
// close it. A failure returns null and is tried again on the next call.
TTF_Font* Fonts::Text(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = text_.find(key); it != text_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (font) text_[key] = font;
    return font;
}

// Checks every code point except joiners against the font first, so a sequence it covers only in
// part gives an empty picture and not one with missing-glyph boxes.
Picture Fonts::EmojiGlyph(const std::string& utf8) {
    if (!emoji_) return {};
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodePoint(utf8, i);
        if (!IsEmojiJoiner(cp) && !TTF_GlyphIsProvided32(emoji_, cp)) return {};
    }
    std::string drawn;
    for (const TextRun& r : SplitEmojiRuns(utf8)) drawn += r.text;
    SurfacePtr s(TTF_RenderUTF8_Blended(emoji_, drawn.c_str(), SDL_Color{255, 255, 255, 255}));
    Picture p = PictureFromSurface(s.get());
    // A glyph that came out empty is one this font does not really draw.
    bool anyInk = false;
    // Alpha is the fourth byte of each RGBA pixel, so the scan starts at 3.
    for (size_t i = 3; i < p.rgba.size() && !anyInk; i += 4) anyInk = p.rgba[i] > 0;
    return anyInk ? p : Picture{};
}

Picture Fonts::TextGlyph(const std::string& utf8, bool bold) {
    TTF_Font* font = Text(96, bold);
    if (!font || utf8.empty()) return {};
    SurfacePtr s(TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    return PictureFromSurface(s.get());
}

// The returned pointer is good until EndFrame drops the label; adding other labels does not move
// it. A label that came out with no texture is cached as well, so it is not rasterised again on
// each call, and null is returned for it.
const Label* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    std::string key = std::to_string(pixelSize);
    key += bold ? "b|" : "r|";
    key += std::to_string(wrapPixels);
    key += static_cast<char>('0' + static_cast<int>(align));
    key += text;
    auto it = labels_.find(key);
    if (it == labels_.end()) {
        Label made = Rasterise(text, pixelSize, bold, wrapPixels, align);
        ++rasterised_;
        it = labels_.emplace(std::move(key), std::move(made)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.ink || it->second.colour ? &it->second : nullptr;
}

// Meant to be called once per frame, as label ages are counted in these calls. A sweep runs on
// every 60th: a label last used in frame 100 survives the sweeps at 120 and 180 and goes at 240,
// when its age is 140.
void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    std::erase_if(labels_, [&](const auto& entry) { return frame_ - entry.second.lastUsed > 120; });
}

// Breaks at newlines first, then fills each line with as many words as fit. A word wider than the
// wrap width gets a line to itself and is not split.
TextLines Fonts::LayOut(const std::string& rawText, int pixelSize, bool bold, int wrapPixels) {
    TextLines out;
    TTF_Font* font = Text(pixelSize, bold);
    if (!font) return out;
    const std::string text = StripTags(rawText);
    out.lineSkip = TTF_FontLineSkip(font);
    const auto lineWidth = [&](const std::string& line) {
        int w = 0;
        for (const TextRun& r : SplitEmojiRuns(line)) w += RunWidth(r, pixelSize, bold);
        return w;
    };
    size_t start = 0;
    // The `<=` gives a trailing newline its empty last line: "a\n" becomes "a" and "". Empty text
    // likewise yields one empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        size_t w = 0;
        while (wrapPixels > 0 && w <= paragraph.size()) {
            size_t space = paragraph.find(' ', w);
            if (space == std::string::npos) space = paragraph.size();
            const std::string word = paragraph.substr(w, space - w);
            const std::string tryLine = line.empty() ? word : line + " " + word;
            if (!line.empty() && lineWidth(tryLine) > wrapPixels) {
                out.lines.push_back(line);
                line = word;
            } else {
                line = tryLine;
            }
            // Steps past the space; after the last word this exceeds the paragraph's size and ends
            // the loop.
            w = space + 1;
        }
        out.lines.push_back(wrapPixels > 0 ? line : paragraph);
        start = end + 1;
    }
    out.width = 1;
    for (const auto& l : out.lines) {
        out.widths.push_back(lineWidth(l));
        out.width = std::max(out.width, out.widths.back());
    }
    out.width = std::min(out.width, kMaxLabelPixels);
    out.height = std::min(out.lineSkip * static_cast<int>(out.lines.size()), kMaxLabelPixels);
    return out;
}

int Fonts::RunWidth(const TextRun& r, int pixelSize, bool bold) {
    int w = 0, h = 0;
    if (r.emoji && emoji_) {
        TTF_SizeUTF8(emoji_, r.text.c_str(), &w, &h);
        // Emoji are measured at their fixed bitmap size and then scaled. With a text font 64
        // pixels high the scale is 64 * 0.9 / 128 = 0.45, so a glyph 136 pixels wide takes 61.
        return static_cast<int>(std::lround(static_cast<float>(w) * EmojiScale(pixelSize, bold)));
    }
    if (TTF_Font* font = Text(pixelSize, bold)) TTF_SizeUTF8(font, r.text.c_str(), &w, &h);
    return w;
}

float Fonts::EmojiScale(int pixelSize, bool bold) {
    TTF_Font* font = Text(pixelSize, bold);
    return font ? static_cast<float>(TTF_FontHeight(font)) * 0.9f / kEmojiBitmapHeight : 1.0f;
}

// Draws text runs in white on one surface, to be tinted later, and emoji on a second one that must
// keep its own colours. The second is created only when the first emoji turns up.
Label TextCache::Rasterise(const std::string& rawText, int pixelSize, bool bold, int wrapPixels, Align align) {
    Label label;
    const TextLines laid = fonts_.LayOut(rawText, pixelSize, bold, wrapPixels);
    if (laid.lines.empty()) return label;
    const std::vector<std::string>& lines = laid.lines;
    const std::vector<int>& widths = laid.widths;
    const int width = laid.width, height = laid.height, lineSkip = laid.lineSkip;
    // Not null here: LayOut returns lines only if it found this same font, and Text has kept it.
    TTF_Font* font = fonts_.Text(pixelSize, bold);
    const float emojiScale = fonts_.EmojiScale(pixelSize, bold);
    TTF_Font* emojiFont = fonts_.Emoji();
    const auto runWidth = [&](const TextRun& r) { return fonts_.RunWidth(r, pixelSize, bold); };

    SurfacePtr ink = BlankSurface(width, height);
    SurfacePtr colour;
    if (!ink) return label;

    for (size_t i = 0; i < lines.size(); ++i) {
        // For a label 100 pixels wide and a line of 40, x starts at 0, 30 or 60.
        int x = align == Align::Left ? 0 : align == Align::Center ? (width - widths[i]) / 2 : width - widths[i];
        const int y = static_cast<int>(i) * lineSkip;
        for (const TextRun& r : SplitEmojiRuns(lines[i])) {
            const int w = runWidth(r);
            if (r.text.empty() || r.text == " ") {
                x += w;
                continue;
            }
            if (r.emoji && emojiFont) {
                SurfacePtr glyphs(TTF_RenderUTF8_Blended(emojiFont, r.text.c_str(), SDL_Color{255, 255, 255, 255}));
                if (!glyphs) continue;
                SurfacePtr argb(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                if (!colour) colour = BlankSurface(width, height);
                const int h = static_cast<int>(std::lround(static_cast<float>(argb->h) * emojiScale));
                SDL_Rect dst{x, y + (lineSkip - h) / 2, w, h};
                SDL_Rect clip{0, 0, width, height};
                // The stretch is done only when the whole emoji lies inside the label; one that
                // would cross an edge is left out.
                if (SDL_IntersectRect(&dst, &clip, &clip) && clip.w == dst.w && clip.h == dst.h)
                    SDL_SoftStretchLinear(argb.get(), nullptr, colour.get(), &dst);
            } else {
                SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, r.text.c_str(), SDL_Color{255, 255, 255, 255}));
                if (!glyphs) continue;
                // Copies coverage as it is. Blending would mix the white with the transparent
                // black below and leave grey edges.
                SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
                SDL_Rect dst{x, y, glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs.get(), nullptr, ink.get(), &dst);
            }
            x += w;
        }
    }
    label.ink = MakeTexture(renderer_, ink.get());
    if (colour) label.colour = MakeTexture(renderer_, colour.get());
    label.width = width;
    label.height = height;
    label.lines = static_cast<int>(lines.size());
    label.lineSkip = lineSkip;
    return label;
}

}  // namespace hl
