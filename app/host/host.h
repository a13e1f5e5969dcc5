// The headless host's command language: one command a line in, one answer a line out.
//
// Answers are `ok`, `ok VALUE` or `error MESSAGE`. Values: numbers in their shortest round-trip form,
// strings JSON-quoted, true/false, references as  ref "/Path/Of/Object",  lists as JSON arrays.
// The full list of commands is in the README; every name and answer form here is a public interface.
// The commands are rows of one table (command_table.h): a front end adds its own to it.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/host/command_table.h"
#include "app/host/game_app.h"

namespace hl {

// Bounds that keep one mistyped number from holding the host for hours: `frames` and `wait` run at
// most this many frames at once, `repeat` this many passes, and the frame time stays between these.
inline constexpr int64_t kMaxFramesAtOnce = 10'000'000;
inline constexpr int64_t kMaxRepeats = 1'000'000;
inline constexpr double kMinFrameTime = 1e-4;
inline constexpr double kMaxFrameTime = 1;

class Host {
public:
    explicit Host(AppOptions options);
    ~Host();

    // Starts the game at build index 0. False with a message when the content or the store fails.
    bool Start(std::string& error);
    // Runs one command line and returns its answer line (without the newline).
    std::string Execute(const std::string& line);
    // The commands this host answers; a front end adds its own rows.
    CommandTable& Commands() { return commands_; }

    bool Running() const { return app_ != nullptr; }
    GameApp& App() const { return *app_; }
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    void SetFrameTime(float dt) { dt_ = dt; }
    float FrameTime() const { return dt_; }
    // Called after every frame the host runs (the desktop draws it).
    void SetFrameObserver(std::function<void()> observer) { afterFrame_ = std::move(observer); }
    // Runs `n` frames of the frame time: `ok`, or the error of a scene that failed to load (which ends
    // the run there).
    std::string RunFrames(int64_t n);

    // Reads commands until the input ends, `quit`, or a caught exit signal, answering each on `out` at
    // once; then ends as the app would (End()). Returns the exit code, 0.
    int Run(std::istream& in, std::ostream& out);
    int Run(const std::function<bool(std::string&)>& nextLine, std::ostream& out);
    // The orderly end of the app: the app's pause (its pause handlers save) unless it is paused, and
    // a flush of whatever else changed since. A relaunch is the one end that skips it.
    void End();

private:
    AppOptions options_;
    std::unique_ptr<GameApp> app_;
    CommandTable commands_;
    float dt_ = 1.0f / 60.0f;
    bool quit_ = false;
    std::function<void()> afterFrame_;
};

}  // namespace hl
