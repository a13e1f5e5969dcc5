// Sound recipes: how the desktop synthesises every sound of the game from content/sounds.json.
//
//   { "NAME": SOUND, ... }                       (comments allowed)
//
// SOUND
//   "volume": 0..1          overall level (default 0.8)
//   "loop":   true          music: the sound repeats seamlessly while music is on
//   "length": seconds       optional: the sound's length (default: until its last note ends)
//   "notes":  [NOTE, ...]   tones placed on the sound's time line and mixed together
//   "tempo":  bpm, "step": beats, "tracks": [TRACK, ...]
//                           music written as steps: each track is a row of steps of `step` beats
// NOTE
//   "at":     seconds       when it starts (default 0)
//   "length": seconds       (default 0.1)
//   "wave":   "sine" | "square" | "triangle" | "saw" | "noise"   (default sine)
//   "freq":   hz or [from, to]   pitch, gliding from `from` to `to` over the note
//   "pitch":  "C5" or ["C5", "G5"]   the same by note name (A4 = 440 Hz; sharps as "F#4")
//   "volume": 0..1          (default 1)
//   "attack": seconds       linear rise (default 0.005)
//   "decay":  seconds       the level falls to a third every `decay` seconds (default: held)
//   "release": seconds      linear fall at the end (default 0.02)
//   "repeat": n, "every": s, "stretch": f
//                           the note again n more times, `every` seconds apart, each gap `stretch`
//                           times the one before (a wheel's clicks slowing down)
// TRACK
//   "wave", "volume", "attack", "decay", "release" as for a note
//   "steps": "C4 E4 G4 . - A3"   one token a step: a pitch starts a note, "." holds the one before
//                                 for another step, "-" is a rest
//
// Everything is synthesised here: no sound is a recorded file.
#include "app/draw/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace hl {

namespace {

using Json = nlohmann::json;

class SoundError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr float kTwoPi = 6.28318530718f;

float SoundNumber(const Json& j, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw SoundError(std::string("\"") + key + "\": expected a number");
    return j[key].get<float>();
}

// "A4" is 440 Hz; "C5", "F#3", "Bb2".
float PitchToHz(const std::string& name) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw SoundError("pitch \"" + name + "\": expected like C5 or F#4");
    int semi = semis[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++semi; ++i; }
    else if (name[i] == 'b') { --semi; ++i; }
    if (i >= name.size()) throw SoundError("pitch \"" + name + "\": missing octave");
    int octave = 0;
    try {
        size_t used = 0;
        octave = std::stoi(name.substr(i), &used);
        if (used != name.size() - i) throw SoundError("pitch \"" + name + "\": bad octave");
    } catch (const std::logic_error&) {
        throw SoundError("pitch \"" + name + "\": bad octave");
    }
    const int fromA4 = (octave - 4) * 12 + semi - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

struct Voice {
    std::string wave = "sine";
    float volume = 1, attack = 0.005f, decay = 0, release = 0.02f;
};

Voice ParseVoice(const Json& j) {
    Voice v;
    v.wave = j.value("wave", "sine");
    if (v.wave != "sine" && v.wave != "square" && v.wave != "triangle" && v.wave != "saw" && v.wave != "noise")
        throw SoundError("wave \"" + v.wave + "\": expected sine, square, triangle, saw or noise");
    v.volume = SoundNumber(j, "volume", 1);
    v.attack = std::max(0.0f, SoundNumber(j, "attack", 0.005f));
    v.decay = std::max(0.0f, SoundNumber(j, "decay", 0));
    v.release = std::max(0.0f, SoundNumber(j, "release", 0.02f));
    return v;
}

struct Tone {
    Voice voice;
    float at = 0, length = 0.1f, from = 440, to = 440;
};

float Wave(const std::string& wave, float phase, uint32_t& noise) {
    const float f = phase - std::floor(phase);
    if (wave == "sine") return std::sin(kTwoPi * f);
    if (wave == "square") return f < 0.5f ? 0.6f : -0.6f;
    if (wave == "triangle") return 4 * std::fabs(f - 0.5f) - 1;
    if (wave == "saw") return (2 * f - 1) * 0.7f;
    noise = noise * 1664525u + 1013904223u;  // a fixed sequence: the same sound every time
    return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void Render(const Tone& t, int rate, std::vector<float>& out, bool wrap) {
    const size_t start = static_cast<size_t>(std::lround(t.at * static_cast<float>(rate)));
    const size_t count = static_cast<size_t>(std::lround(t.length * static_cast<float>(rate)));
    if (!wrap && out.size() < start + count) out.resize(start + count, 0.0f);
    if (out.empty()) return;
    double phase = 0;
    uint32_t noise = 0x1234567u + static_cast<uint32_t>(start);
    const float ratio = t.to / std::max(t.from, 1.0f);
    for (size_t i = 0; i < count; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(rate);
        const float progress = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        const float hz = t.from * std::pow(ratio, progress);  // an even glide in pitch
        phase += hz / static_cast<float>(rate);
        float level = t.voice.volume;
        if (t.voice.attack > 0 && s < t.voice.attack) level *= s / t.voice.attack;
        if (t.voice.decay > 0) level *= std::exp(-s * std::log(3.0f) / t.voice.decay);
        const float left = t.length - s;
        if (t.voice.release > 0 && left < t.voice.release) level *= std::max(0.0f, left / t.voice.release);
        const size_t at = wrap ? (start + i) % out.size() : start + i;
        out[at] += level * Wave(t.voice.wave, static_cast<float>(phase), noise);
    }
}

void ReadPitch(const Json& note, Tone& t) {
    if (note.contains("freq")) {
        const Json& f = note["freq"];
        if (f.is_number()) t.from = t.to = f.get<float>();
        else if (f.is_array() && f.size() == 2 && f[0].is_number() && f[1].is_number()) {
            t.from = f[0].get<float>();
            t.to = f[1].get<float>();
        } else throw SoundError("freq: expected hz or [from, to]");
    } else if (note.contains("pitch")) {
        const Json& p = note["pitch"];
        if (p.is_string()) t.from = t.to = PitchToHz(p.get<std::string>());
        else if (p.is_array() && p.size() == 2 && p[0].is_string() && p[1].is_string()) {
            t.from = PitchToHz(p[0].get<std::string>());
            t.to = PitchToHz(p[1].get<std::string>());
        } else throw SoundError("pitch: expected \"C5\" or [\"C5\", \"G5\"]");
    }
    if (t.from <= 0 || t.to <= 0) throw SoundError("freq: expected a positive pitch");
}

std::vector<Tone> NotesOf(const Json& sound) {
    std::vector<Tone> tones;
    if (!sound.contains("notes")) return tones;
    if (!sound["notes"].is_array()) throw SoundError("notes: expected a list");
    for (size_t i = 0; i < sound["notes"].size(); ++i) {
        const Json& n = sound["notes"][i];
        try {
            if (!n.is_object()) throw SoundError("expected an object");
            Tone t;
            t.voice = ParseVoice(n);
            t.at = std::max(0.0f, SoundNumber(n, "at", 0));
            t.length = std::max(0.001f, SoundNumber(n, "length", 0.1f));
            ReadPitch(n, t);
            const int repeat = std::max(0, static_cast<int>(SoundNumber(n, "repeat", 0)));
            float every = SoundNumber(n, "every", t.length);
            const float stretch = SoundNumber(n, "stretch", 1);
            tones.push_back(t);
            for (int r = 0; r < repeat; ++r) {
                t.at += every;
                every *= stretch;
                tones.push_back(t);
            }
        } catch (const SoundError& e) {
            throw SoundError("note " + std::to_string(i) + ": " + e.what());
        }
    }
    return tones;
}

std::vector<Tone> TracksOf(const Json& sound, float& length) {
    std::vector<Tone> tones;
    if (!sound.contains("tracks")) return tones;
    const float tempo = SoundNumber(sound, "tempo", 120);
    if (tempo <= 0) throw SoundError("tempo: expected beats a minute above 0");
    const float stepSeconds = SoundNumber(sound, "step", 0.5f) * 60.0f / tempo;
    for (size_t i = 0; i < sound["tracks"].size(); ++i) {
        const Json& track = sound["tracks"][i];
        try {
            const Voice voice = ParseVoice(track);
            std::istringstream steps(track.value("steps", ""));
            std::string token;
            int index = 0;
            long open = -1;  // index of the note a "." holds
            while (steps >> token) {
                if (token == ".") {
                    if (open >= 0) tones[static_cast<size_t>(open)].length += stepSeconds;
                } else if (token == "-") {
                    open = -1;
                } else {
                    Tone t;
                    t.voice = voice;
                    t.at = static_cast<float>(index) * stepSeconds;
                    t.length = stepSeconds;
                    t.from = t.to = PitchToHz(token);
                    tones.push_back(t);
                    open = static_cast<long>(tones.size()) - 1;
                }
                ++index;
            }
            length = std::max(length, static_cast<float>(index) * stepSeconds);
        } catch (const SoundError& e) {
            throw SoundError("track " + std::to_string(i) + ": " + e.what());
        }
    }
    return tones;
}

}  // namespace

bool SynthesiseSound(const Json& recipes, const std::string& name, int rate, SoundBuffer& out, std::string& error) {
    try {
        if (!recipes.contains(name)) throw SoundError("no recipe");
        const Json& sound = recipes[name];
        if (!sound.is_object()) throw SoundError("expected an object");
        float trackLength = 0;
        std::vector<Tone> tones = NotesOf(sound);
        for (Tone& t : TracksOf(sound, trackLength)) tones.push_back(t);
        if (tones.empty()) throw SoundError("expected \"notes\" or \"tracks\"");
        out = SoundBuffer{};
        out.rate = rate;
        out.loop = sound.value("loop", false);
        const float length = SoundNumber(sound, "length", trackLength);
        if (length > 0) out.samples.assign(static_cast<size_t>(std::lround(length * static_cast<float>(rate))), 0.0f);
        // A loop's notes that run past its end come back in at its start, so the seam is not heard.
        for (const Tone& t : tones) Render(t, rate, out.samples, out.loop && length > 0);
        const float volume = SoundNumber(sound, "volume", 0.8f);
        float peak = 0;
        for (float s : out.samples) peak = std::max(peak, std::fabs(s));
        const float gain = peak > 1 ? volume / peak : volume;  // chords never clip
        for (float& s : out.samples) s *= gain;
        return true;
    } catch (const std::exception& e) {
        error = "sound recipe \"" + name + "\": " + e.what();
        return false;
    }
}

}  // namespace hl
