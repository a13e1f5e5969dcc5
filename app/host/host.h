// The headless host's command language: one command a line in, one answer a line out.
//
// Answers are `ok`, `ok VALUE` or `error MESSAGE`. Values: numbers in their shortest round-trip form,
// strings JSON-quoted, true/false, references as  ref "/Path/Of/Object",  lists as JSON arrays.
// The full list of commands is in the README; every name and answer form here is a public interface.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/host/game_app.h"

namespace hl {

class Host {
public:
    explicit Host(AppOptions options);
    ~Host();

    // Starts the game at build index 0. False with a message when the content or the store fails.
    bool Start(std::string& error);
    // Runs one command line and returns its answer line (without the newline).
    std::string Execute(const std::string& line);
    bool QuitRequested() const { return quit_; }

    GameApp& App() const { return *app_; }
    void SetFrameTime(float dt) { dt_ = dt; }
    float FrameTime() const { return dt_; }
    // The desktop front end takes screenshots; the headless host has no picture to take.
    void SetScreenshotTaker(std::function<bool(const std::string& file, std::string& error)> taker) {
        screenshot_ = std::move(taker);
    }
    // Called after every frame the host runs (the desktop draws it).
    void SetFrameObserver(std::function<void()> observer) { afterFrame_ = std::move(observer); }

    // Reads commands from `in` until its end or `quit`, answering each on `out` at once.
    int Run(std::istream& in, std::ostream& out);

private:
    AppOptions options_;
    std::unique_ptr<GameApp> app_;
    float dt_ = 1.0f / 60.0f;
    bool quit_ = false;
    std::function<bool(const std::string&, std::string&)> screenshot_;
    std::function<void()> afterFrame_;
    friend struct HostCommands;
};

// Parses the host's command-line flags after `host`; false with a message for a bad flag.
struct HostFlags {
    AppOptions app;
    std::string script;
    float fps = 60;
};
bool ParseHostFlags(int argc, char** argv, int first, HostFlags& flags, std::string& error);

}  // namespace hl
