// A played session written as a host script, for a bug report: the saved game and the device clock
// it started on, then every pointer event before the frame that handles it, every frame time, every
// move of the device clock, and every pause and resume. `hybridlab host --data EMPTY --script FILE`
// plays it again to the same state, and checks that it did: the file ends with the store's keys and
// a dump of the scene as the recording left them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/host/host.h"
#include "platform/scene/input.h"
#include "platform/store/store_backend.h"

namespace hl {

// The first line of every recorded session, by which the host knows one.
inline constexpr const char* kSessionMark = "# hybridlab session";
// Its last line: a file without it was cut short.
inline constexpr const char* kSessionEnd = "# end of session";

class SessionRecorder {
public:
    // Opens the file for writing; false with a message.
    bool Open(const std::filesystem::path& file, std::string& error);
    // Before the game starts: the saved game as it is on disk, and the device clock and seed the
    // game starts with.
    void Begin(const std::map<std::string, PrefValue>& savedGame, int64_t utcTicks, int32_t tzMinutes, uint64_t seed);
    // The running game: from now on every input goes through the host's own commands, written first.
    void Attach(Host& host) { host_ = &host; }

    // A pointer event at a point of the reference canvas (origin bottom left, as the input takes it).
    void Pointer(Input::Phase phase, Vec2 canvasPoint);
    // Before a frame: the device clock brought to `realUtcTicks` and the frame time set; returns the
    // frame time to run the frame with (what the replay will use, to the bit).
    float BeforeFrame(float dt, int64_t realUtcTicks);
    // After the frame has run.
    void AfterFrame();
    // The app paused or resumed; on resume the clock first catches up with the time spent away.
    void SetPaused(bool paused, int64_t realUtcTicks);
    // Writes the end state and the end mark, and closes the file.
    void Finish();

private:
    std::string Do(const std::string& line);
    void Write(const std::string& line);
    void FlushFrames();
    void CatchUpClock(int64_t realUtcTicks);

    std::ofstream out_;
    Host* host_ = nullptr;
    int64_t pendingFrames_ = 0;
    std::string lastDt_;
    int64_t linesSinceFlush_ = 0;
    bool finished_ = false;
};

// The system's clock now, and the local zone's offset in minutes, as the window reads them.
int64_t SystemUtcTicks();
int32_t SystemTzMinutes();

}  // namespace hl
