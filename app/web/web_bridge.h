// The calls from the game into the page's script (page/hybridlab-page.js, `Module.hl`). Only this
// header and its source know that the browser is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/draw/sprite_recipe.h"
#include "app/draw/text_align.h"

namespace hl::web {

// Pictures and labels become WebGL textures under the game's own texture ids.
void UploadPicture(uint32_t id, const Picture& picture);
void DropTexture(uint32_t id);
// Hands an SVG drawing to the page, which decodes it in its own time (an image of the text) and makes
// it texture `id` at width x height pixels.
void DecodeSvg(uint32_t id, const std::string& svgText, int width, int height);
// 0 while the page is decoding texture `id`, 1 once it is a texture, -1 when it could not be decoded.
int SvgState(uint32_t id);

struct LabelLayout {
    int width = 0, height = 0;
    bool ink = false, colour = false;  // which of the two textures hold anything
    int lines = 0, lineSkip = 0;
};
// Lays out and draws `text` (tags already stripped) in DejaVu at `pixelSize`: white ink into texture
// `inkId`, emoji in their colours into `colourId`.
LabelLayout MakeLabel(uint32_t inkId, uint32_t colourId, const std::string& text, int pixelSize, bool bold,
                    int wrapPixels, Align align);
// The size `text` would be laid out at, as MakeLabel lays it out (nothing drawn).
LabelLayout MeasureLabel(const std::string& text, int pixelSize, bool bold, int wrapPixels);
// A glyph picture for a sprite recipe: white ink text, or an emoji in colour (empty when the
// browser has no such emoji).
Picture Glyph(const std::string& utf8, bool bold, bool emoji);

// Sounds: a synthesised buffer is handed over once by name, then played by name.
// Whether the page can play sound yet: browsers allow it from the first touch on.
bool SoundUnlocked();
bool HasSound(const std::string& name);
void AddSound(const std::string& name, const float* samples, int count, int rate, bool loop);
void PlaySound(const std::string& name);
void SetMusic(const std::string& name, bool on);
void SetSoundPaused(bool paused);
void Vibrate();

// The saved game as the page read it from IndexedDB before the game started: JSON
// {"key": [type, value]}, type 0 int, 1 float, 2 string.
std::string SavedValues();
// Hands one flush to the page as one IndexedDB transaction; false when the browser keeps nothing.
bool WriteValues(const std::string& changesJson);

// A carried save: `text` downloaded as the file `name`; and the browser's file picker opened (from a
// press, as browsers require), which hands the chosen file to hl_file_chosen (web_save_transfer.cpp).
void DownloadFile(const std::string& name, const std::string& text);
void PickFile(size_t maxBytes);

// A message over the canvas (a load error); empty hides it.
void ShowMessage(const std::string& text);

}  // namespace hl::web
