/*
 * Copies a label's text in one pass and leaves out the bracketed runs it knows as tags; the rest
 * stays as written, so "<b>Hi</b> <3" becomes "Hi <3".
 */
#include "app/draw/text_tags.h"

namespace hl {

std::string StripTags(const std::string& text) {
    static const char* kTags[] = {"b", "/b", "i", "/i", "color=", "/color", "size=", "/size"};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string inside = text.substr(i + 1, close - i - 1);
                bool known = false;
                for (const char* tag : kTags) {
                    const std::string t = tag;
                    // An entry ending in '=' matches as a prefix, so "color=red" counts; the
                    // others must match whole.
                    if (t.back() == '=' ? inside.rfind(t, 0) == 0 : inside == t) known = true;
                }
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace hl
