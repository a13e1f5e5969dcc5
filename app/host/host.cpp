#include "app/host/host.h"

#include <exception>
#include <iostream>

#include "app/host/exit_signals.h"
#include "app/host/host_commands.h"
#include "app/host/host_text.h"
#include "platform/scene/scene_loader.h"

namespace hl {

Host::Host(AppOptions options) : options_(std::move(options)) {
    AddRunCommands(commands_, *this);
    AddSceneCommands(commands_, *this);
    AddDeviceCommands(commands_, *this);
}

Host::~Host() = default;

bool Host::Start(std::string& error) {
    app_ = GameApp::Create(options_, error);
    return app_ != nullptr;
}

std::string Host::Execute(const std::string& line) {
    if (!app_) return Err("the game is not running");
    // Bad input is an error line and the host goes on, whatever a command throws.
    try {
        return commands_.Run(line);
    } catch (const std::exception& e) {
        return Err(std::string("internal error: ") + e.what());
    }
}

std::string Host::RunFrames(int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        app_->Frame(dt_);
        if (afterFrame_) afterFrame_();
        // Looked up after every frame: an imported save starts the game again with a new engine.
        Engine& engine = app_->Eng();
        if (!engine.Loader().LastError().empty()) {
            const std::string message = engine.Loader().LastError();
            engine.Loader().ClearError();
            return Err("scene load failed: " + message);
        }
        if (quit_ || ExitSignalCaught()) break;
    }
    return Ok();
}

int Host::Run(std::istream& in, std::ostream& out) {
    return Run([&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); }, out);
}

int Host::Run(const std::function<bool(std::string&)>& nextLine, std::ostream& out) {
    std::string line;
    while (!quit_ && !ExitSignalCaught() && nextLine(line)) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        out << Execute(trimmed) << std::endl;  // at once: a driving program waits for each answer
    }
    End();
    return 0;
}

void Host::End() {
    if (!app_) return;
    if (!app_->Eng().Paused()) app_->Eng().SetPaused(true);
    app_->Store().Save();
}

}  // namespace hl
