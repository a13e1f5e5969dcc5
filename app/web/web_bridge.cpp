/*
 * Carries the game's calls over to the page's script and brings the answers back. Each function in
 * hl::web turns its C++ arguments into plain numbers and pointers for one EM_JS import, whose body
 * runs as JavaScript. Small results come back in int arrays that the page fills, larger ones as
 * heap buffers that are copied and freed here. No state is kept: the caller's ids and names tell
 * textures and sounds apart.
 */
#include "app/web/web_bridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

// Each call forwards to the page's `Module.hl` object; strings cross as UTF-8.
EM_JS(void, hl_js_upload, (uint32_t id, const uint8_t* rgba, int w, int h), { Module.hl.upload(id, rgba, w, h); });
EM_JS(void, hl_js_drop, (uint32_t id), { Module.hl.drop(id); });
// UTF8ToString copies the text into a JavaScript string, so the page can still be decoding it when
// the C++ string is gone.
EM_JS(void, hl_js_svg, (uint32_t id, const char* text, int w, int h), { Module.hl.svg(id, UTF8ToString(text), w, h); });
EM_JS(int, hl_js_svg_state, (uint32_t id), { return Module.hl.svgState(id); });
EM_JS(void, hl_js_label, (uint32_t ink, uint32_t colour, const char* text, int size, int bold, int wrap, int align, int* out),
      { Module.hl.label(ink, colour, UTF8ToString(text), size, !!bold, wrap, align, out); });
EM_JS(void, hl_js_measure, (const char* text, int size, int bold, int wrap, int* out),
      { Module.hl.measure(UTF8ToString(text), size, !!bold, wrap, out); });
EM_JS(uint8_t*, hl_js_glyph, (const char* text, int bold, int emoji, int* out),
      { return Module.hl.glyph(UTF8ToString(text), !!bold, !!emoji, out); });
EM_JS(int, hl_js_sound_unlocked, (), { return Module.hl.soundUnlocked() ? 1 : 0; });
EM_JS(int, hl_js_has_sound, (const char* name), { return Module.hl.hasSound(UTF8ToString(name)) ? 1 : 0; });
EM_JS(void, hl_js_add_sound, (const char* name, const float* samples, int count, int rate, int loop),
      { Module.hl.addSound(UTF8ToString(name), samples, count, rate, !!loop); });
EM_JS(void, hl_js_play, (const char* name), { Module.hl.play(UTF8ToString(name)); });
EM_JS(void, hl_js_music, (const char* name, int on), { Module.hl.music(UTF8ToString(name), !!on); });
EM_JS(void, hl_js_sound_paused, (int paused), { Module.hl.soundPaused(!!paused); });
EM_JS(void, hl_js_vibrate, (), { Module.hl.vibrate(); });
EM_JS(char*, hl_js_saved, (), { return allocateUTF8(Module.hl.savedValues()); });
EM_JS(int, hl_js_write, (const char* json), { return Module.hl.writeValues(UTF8ToString(json)) ? 1 : 0; });
// The size goes along because UTF8ToString would stop at a zero byte; slice copies the bytes out
// of the heap, so the download does not depend on the C++ string's life.
EM_JS(void, hl_js_download, (const char* name, const char* text, int size),
      { Module.hl.download(UTF8ToString(name), HEAPU8.slice(text, text + size)); });
// A double, since a 32-bit size of 2 GiB or more would reach JavaScript as a negative integer.
EM_JS(void, hl_js_pick_file, (double maxBytes), { Module.hl.pickFile(maxBytes); });
EM_JS(void, hl_js_message, (const char* text), { Module.hl.message(UTF8ToString(text)); });

namespace hl::web {

void UploadPicture(uint32_t id, const Picture& p) {
    if (p.Empty()) return;
    hl_js_upload(id, p.rgba.data(), p.width, p.height);
}

void DropTexture(uint32_t id) { hl_js_drop(id); }

void DecodeSvg(uint32_t id, const std::string& svgText, int width, int height) { hl_js_svg(id, svgText.c_str(), width, height); }

int SvgState(uint32_t id) { return hl_js_svg_state(id); }

LabelLayout MakeLabel(uint32_t inkId, uint32_t colourId, const std::string& text, int pixelSize, bool bold,
                      int wrapPixels, Align align) {
    // Six slots in the order of LabelLayout's fields; if the page writes nothing, the zeros read
    // as a label without size or textures.
    int out[6] = {0, 0, 0, 0, 0, 0};
    hl_js_label(inkId, colourId, text.c_str(), pixelSize, bold, wrapPixels, static_cast<int>(align), out);
    return {out[0], out[1], out[2] != 0, out[3] != 0, out[4], out[5]};
}

LabelLayout MeasureLabel(const std::string& text, int pixelSize, bool bold, int wrapPixels) {
    int out[6] = {0, 0, 0, 0, 0, 0};
    hl_js_measure(text.c_str(), pixelSize, bold, wrapPixels, out);
    // Slots 2 and 3 are passed over: measuring makes no textures.
    return {out[0], out[1], false, false, out[4], out[5]};
}

Picture Glyph(const std::string& utf8, bool bold, bool emoji) {
    int size[2] = {0, 0};
    uint8_t* rgba = hl_js_glyph(utf8.c_str(), bold, emoji, size);
    Picture p;
    if (!rgba) return p;
    p.width = size[0];
    p.height = size[1];
    // Widened to size_t before multiplying, four bytes a pixel: 48 x 48 gives 9216 bytes. The
    // buffer must come from malloc, as it is freed here after the copy.
    p.rgba.assign(rgba, rgba + static_cast<size_t>(p.width) * p.height * 4);
    std::free(rgba);
    return p;
}

bool SoundUnlocked() { return hl_js_sound_unlocked() != 0; }

bool HasSound(const std::string& name) { return hl_js_has_sound(name.c_str()) != 0; }

// The game also calls this with null samples and a count of 0, to register a sound it could not
// synthesise as silent.
void AddSound(const std::string& name, const float* samples, int count, int rate, bool loop) {
    hl_js_add_sound(name.c_str(), samples, count, rate, loop);
}

void PlaySound(const std::string& name) { hl_js_play(name.c_str()); }
void SetMusic(const std::string& name, bool on) { hl_js_music(name.c_str(), on); }
void SetSoundPaused(bool paused) { hl_js_sound_paused(paused); }
void Vibrate() { hl_js_vibrate(); }

std::string SavedValues() {
    char* text = hl_js_saved();
    // The buffer from allocateUTF8 is this side's to free, so it is copied first; a null one reads
    // as an empty JSON object, and free accepts null.
    std::string out = text ? text : "{}";
    std::free(text);
    return out;
}

bool WriteValues(const std::string& changesJson) { return hl_js_write(changesJson.c_str()) != 0; }

void DownloadFile(const std::string& name, const std::string& text) {
    hl_js_download(name.c_str(), text.data(), static_cast<int>(text.size()));
}
void PickFile(size_t maxBytes) { hl_js_pick_file(static_cast<double>(maxBytes)); }

void ShowMessage(const std::string& text) { hl_js_message(text.c_str()); }

}  // namespace hl::web
