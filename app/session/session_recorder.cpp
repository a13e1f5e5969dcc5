#include "app/session/session_recorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/scene/ui.h"
#include "platform/store/clock.h"

namespace hl {

namespace {

// The shortest text that the host reads back as the same number.
template <class T>
std::string Shortest(T value) {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Pointer positions on a grid of 1/64 pixel: exact in the host's float and double alike.
std::string Coordinate(double v) { return Shortest(std::round(v * 64) / 64); }

std::string PrefLine(const std::string& key, const PrefValue& value) {
    if (auto* i = std::get_if<int32_t>(&value)) return "pref set " + key + " int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) return "pref set " + key + " float " + Shortest(*f);
    return "pref set " + key + " string " + nlohmann::json(std::get<std::string>(value)).dump();
}

}  // namespace

int64_t SystemUtcTicks() { return SystemClock().UtcNowTicks(); }

int32_t SystemTzMinutes() {
    const SystemClock clock;
    return static_cast<int32_t>(clock.LocalOffsetTicksAt(clock.UtcNowTicks()) / (60 * kTicksPerSecond));
}

bool SessionRecorder::Open(const std::filesystem::path& file, std::string& error) {
    out_.open(file, std::ios::trunc);
    if (!out_) {
        error = "--record-session: cannot write " + file.string();
        return false;
    }
    return true;
}

void SessionRecorder::Begin(const std::map<std::string, PrefValue>& savedGame, int64_t utcTicks, int32_t tzMinutes,
                            uint64_t seed) {
    Write(kSessionMark);
    Write("# replay: hybridlab host --data EMPTY_FOLDER" + std::string(seed == AppOptions{}.seed ? "" : " --seed " + std::to_string(seed)) +
          " --script THIS_FILE");
    // The game starts again on the saved game and the device clock the recording started with.
    Write("clock set " + FormatIso8601Utc(utcTicks));
    Write("tz " + std::to_string(tzMinutes));
    for (const auto& [key, value] : savedGame) Write(PrefLine(key, value));
    if (!savedGame.empty()) Write("pref save");
    Write("relaunch");
}

void SessionRecorder::Write(const std::string& line) {
    out_ << line << '\n';
    // Often enough that a session cut short by a crash still holds nearly all of it.
    if (++linesSinceFlush_ >= 240) {
        out_.flush();
        linesSinceFlush_ = 0;
    }
}

void SessionRecorder::FlushFrames() {
    if (pendingFrames_ == 0) return;
    Write("frames " + std::to_string(pendingFrames_));
    pendingFrames_ = 0;
}

std::string SessionRecorder::Do(const std::string& line) {
    FlushFrames();
    Write(line);
    return host_ ? host_->Execute(line) : "error no game";
}

void SessionRecorder::Pointer(Input::Phase phase, Vec2 p) {
    const char* name = phase == Input::Phase::Down ? "down" : phase == Input::Phase::Move ? "move" : "up";
    // The host takes pixels with the origin top left.
    const float height = host_ ? host_->App().Eng().CanvasSize().y : Canvas::kHeight;
    Do(std::string("pointer ") + name + " " + Coordinate(p.x) + " " + Coordinate(height - p.y));
}

void SessionRecorder::CatchUpClock(int64_t realUtcTicks) {
    ManualClock* clock = host_ ? host_->App().Manual() : nullptr;
    if (!clock) return;
    const int64_t behind = realUtcTicks - clock->UtcNowTicks();
    // Game time runs with the frames; the device clock also moves over stalls and time away.
    if (std::llabs(behind) >= kTicksPerSecond / 1000)
        Do("clock advance " + Shortest(static_cast<double>(behind) / static_cast<double>(kTicksPerSecond)));
}

float SessionRecorder::BeforeFrame(float dt, int64_t realUtcTicks) {
    CatchUpClock(realUtcTicks);
    const std::string text = Shortest(std::max(dt, 1e-4f));  // the host takes no frame of no time
    if (text != lastDt_) {
        Do("dt " + text);
        lastDt_ = text;
    }
    return host_ ? host_->FrameTime() : dt;
}

void SessionRecorder::AfterFrame() { ++pendingFrames_; }

void SessionRecorder::SetPaused(bool paused, int64_t realUtcTicks) {
    if (!paused) CatchUpClock(realUtcTicks);
    Do(paused ? "pause" : "resume");
    if (paused) out_.flush();
}

void SessionRecorder::Finish() {
    if (finished_ || !host_) return;
    finished_ = true;
    FlushFrames();
    Write("# the state the recording ended in: a replay must come to the same");
    PrefStore& store = host_->App().Store();
    for (const std::string& key : store.Keys()) {
        const std::string query = "pref get " + key;
        Write(query);
        Write("=> " + host_->Execute(query));
    }
    Write("dump");
    Write("=> " + host_->Execute("dump"));
    Write(kSessionEnd);
    out_.flush();
    out_.close();
}

}  // namespace hl
