/*
 * Turns a map of saved values into JSON text with a checksum, and reads such text back. Writing
 * builds one entry per key, adds the header fields and computes the checksum last. Reading tests
 * the raw text, the parse, the format name, the version and the checksum before it looks at the
 * entries; the first refusal sets the error and returns nothing, so a partly read file does not
 * reach the caller. ChecksumOf serves both directions, and PutText and GetText mirror each other,
 * so a change to the format must be made on both sides.
 */
#include "platform/store/save_file.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/crc32.h"
#include "platform/base/json_depth.h"

namespace hl {
namespace {

// Floats read straight into 32 bits, so a value reads back exactly as it was written.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Texts that are not UTF-8 cannot be JSON strings; they go as hex digits of their bytes.
bool IsUtf8(const std::string& text) {
    // Building the Json copies the bytes unchecked; it is dump, with its default strict error
    // handling, that throws on a malformed sequence.
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

std::string ToHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: a byte such as 0xFF held in a signed char would shift to a
    // negative index.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Accepts just what ToHex writes: an odd length, an upper-case digit or any other character yields
// nothing. "4a" gives 4 * 16 + 10 = 74, the byte 'J'.
std::optional<std::string> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
    }
    return out;
}

// Exactly one of the two fields is written. Bytes that are not UTF-8, if stored raw, would make
// the later dump of the document throw.
void PutText(Json& entry, const char* name, const std::string& text) {
    if (IsUtf8(text)) entry[name] = text;
    else entry[std::string(name) + "Hex"] = ToHex(text);
}

// The checksum covers the compact form of everything but itself.
std::string ChecksumOf(const Json& document) {
    // A copy, so that the caller's document keeps its checksum. Objects are std::map and dump in
    // sorted order, so neither the layout nor the field order of a file affects the sum.
    Json body = document;
    body.erase("checksum");
    const std::string text = body.dump();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08lx", static_cast<unsigned long>(Crc32(text)));
    return std::string("crc32:") + buf;
}

// A text field given as "name" or, for bytes that are not UTF-8, "nameHex".
bool GetText(const Json& entry, const char* name, std::string& out) {
    // A plain field that is present but not a string fails at once, with no try at the hex form;
    // `out` is untouched on failure.
    if (auto it = entry.find(name); it != entry.end()) {
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    }
    if (auto it = entry.find(std::string(name) + "Hex"); it != entry.end() && it->is_string()) {
        if (auto bytes = FromHex(it->get<std::string>())) {
            out = *bytes;
            return true;
        }
    }
    return false;
}

std::optional<PrefValue> ValueOf(const Json& entry, const std::string& type, std::string& error) {
    if (type == "string") {
        std::string text;
        if (GetText(entry, "value", text)) return PrefValue(std::move(text));
        error = "a string key without a text value";
        return std::nullopt;
    }
    auto it = entry.find("value");
    if (it == entry.end() || !it->is_number()) {
        error = "a " + type + " key without a number";
        return std::nullopt;
    }
    if (type == "int") {
        if (it->is_number_integer()) {
            // Without the cap a huge unsigned number would wrap: 18446744073709551615 read as
            // int64_t is -1, which would pass the 32-bit test. Capped to INT64_MAX, it fails that
            // test.
            const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)
                                  ? INT64_MAX
                                  : it->get<int64_t>();
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                return PrefValue(int32_t(v));
        }
        error = "an int that is not a 32-bit integer";
        return std::nullopt;
    }
    // The caller has already limited the type to string, int or float, so only a float gets this
    // far.
    const float v = it->get<float>();
    if (!std::isfinite(v)) {
        error = "a float that is not finite";
        return std::nullopt;
    }
    return PrefValue(v);
}

}  // namespace

std::string WriteSaveFile(const std::map<std::string, PrefValue>& values, std::string_view gameVersion,
                          bool oneLine, std::string_view madeUtc) {
    Json keys = Json::array();
    for (const auto& [key, value] : values) {
        Json entry = Json::object();
        PutText(entry, "key", key);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            entry["value"] = *f;
        } else {
            entry["type"] = "string";
            PutText(entry, "value", std::get<std::string>(value));
        }
        keys.push_back(std::move(entry));
    }
    Json document = Json::object();
    document["format"] = kSaveFormatName;
    document["formatVersion"] = kSaveFormatVersion;
    // The reader insists on this field, so a version that cannot be written is replaced; the
    // optional "made" field is left out instead.
    document["gameVersion"] = IsUtf8(std::string(gameVersion)) ? std::string(gameVersion) : "?";
    document["keys"] = std::move(keys);
    if (!madeUtc.empty() && IsUtf8(std::string(madeUtc))) document["made"] = std::string(madeUtc);
    // Has to follow every other assignment: a field set later would not be covered, and the sum
    // the reader computes would differ.
    document["checksum"] = ChecksumOf(document);
    return document.dump(oneLine ? -1 : 1) + "\n";
}

std::optional<SaveFileContent> ReadSaveFile(std::string_view text, std::string& error) {
    // A save file is text: a NUL would cut it short for many a reader, and hides what follows it.
    if (text.find('\0') != std::string_view::npos) {
        error = "not a save file: it holds a NUL byte";
        return std::nullopt;
    }
    // Done on the raw text before parsing, because copying and dumping a document, as ChecksumOf
    // does, recurse once per level.
    if (!JsonDepthWithin(text)) {
        error = "not a save file: it nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::out_of_range&) {
        // This handler must stand first, as Json::exception is the base class of out_of_range. A
        // literal such as 1e39 lands here, since a float ends near 3.4e38.
        error = "a number in it is beyond a 32-bit float, not finite";
        return std::nullopt;
    } catch (const Json::exception&) {
        error = "not a save file: it is not whole JSON (cut short or another kind of file)";
        return std::nullopt;
    }
    // Null for a missing field and also for a document that is not an object, so a bare [1] is
    // refused at the format test and the code after that can rely on an object.
    auto field = [&](const char* name) -> const Json* {
        if (!document.is_object()) return nullptr;
        auto it = document.find(name);
        return it == document.end() ? nullptr : &*it;
    };
    const Json* format = field("format");
    if (!format || !format->is_string() || format->get<std::string>() != kSaveFormatName) {
        error = "not a save file of this game (no \"format\": \"hybridlab-save\")";
        return std::nullopt;
    }
    const Json* version = field("formatVersion");
    if (!version || !version->is_number_integer()) {
        error = "the format version is missing";
        return std::nullopt;
    }
    // Compared before the checksum, so a file of another version is reported as that whatever its
    // checksum says. Only the exact version passes: raising the constant refuses older files
    // unless a way to read them is added here.
    if (version->get<int64_t>() != kSaveFormatVersion) {
        error = version->get<int64_t>() > kSaveFormatVersion
                    ? "written by a newer version of the game (format version " +
                          std::to_string(version->get<int64_t>()) + ")"
                    : "an unknown format version " + std::to_string(version->get<int64_t>());
        return std::nullopt;
    }
    const Json* checksum = field("checksum");
    if (!checksum || !checksum->is_string()) {
        error = "the checksum is missing";
        return std::nullopt;
    }
    if (checksum->get<std::string>() != ChecksumOf(document)) {
        error = "the checksum does not match: the file was edited or damaged";
        return std::nullopt;
    }
    SaveFileContent content;
    const Json* gameVersion = field("gameVersion");
    if (!gameVersion || !gameVersion->is_string()) {
        error = "the game's version is missing";
        return std::nullopt;
    }
    content.gameVersion = gameVersion->get<std::string>();
    // Older files do not say when they were made; the field is only shown.
    if (const Json* made = field("made"); made && made->is_string()) content.madeUtc = made->get<std::string>();
    const Json* keys = field("keys");
    if (!keys || !keys->is_array()) {
        error = "the list of keys is missing";
        return std::nullopt;
    }
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& entry = (*keys)[i];
        const std::string where = "entry " + std::to_string(i + 1);
        std::string key, type;
        if (!entry.is_object() || !GetText(entry, "key", key)) {
            error = where + ": no key";
            return std::nullopt;
        }
        const std::string named = where + " (\"" + (IsUtf8(key) ? key : ToHex(key)) + "\")";
        // A missing type, or one that is not a string, leaves `type` empty, which the next test
        // refuses.
        if (auto it = entry.find("type"); it != entry.end() && it->is_string()) type = it->get<std::string>();
        if (type != "int" && type != "float" && type != "string") {
            error = named + ": the type is not int, float or string";
            return std::nullopt;
        }
        std::string why;
        std::optional<PrefValue> value = ValueOf(entry, type, why);
        if (!value) {
            error = named + ": " + why;
            return std::nullopt;
        }
        // emplace does not overwrite, and its flag reveals the duplicate. Keys are compared after
        // decoding, so an entry with "key": "A" clashes with one that has "keyHex": "41".
        if (!content.values.emplace(key, std::move(*value)).second) {
            error = named + ": the key appears twice";
            return std::nullopt;
        }
    }
    return content;
}

}  // namespace hl
