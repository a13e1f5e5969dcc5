// The host's command line: any line gets exactly one answer, "ok..." or "error ...", and the host
// goes on. One host runs the game for the whole session (a store in memory); each input is a few
// lines of commands.
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/host/host.h"
#include "fuzz_target.h"
#include "platform/store/clock.h"

namespace {

hl::Host& TheHost() {
    static std::unique_ptr<hl::Host> host = [] {
        hl::AppOptions options;
        options.memoryStore = true;
        options.manualClock = true;
        options.clockUtcTicks = hl::ParseIso8601Utc("2026-12-24T12:00:00Z");
        auto made = std::make_unique<hl::Host>(options);
        std::string error;
        if (!made->Start(error)) std::abort();
        return made;
    }();
    return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hl::Host& host = TheHost();
    // Each input starts running at the usual frame time, so that a hang is the input's own.
    host.Execute("resume");
    host.Execute("dt 0.0166667");
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int n = 0; n < 16 && std::getline(lines, line); ++n) {
        const std::string answer = host.Execute(line);
        if (answer.rfind("ok", 0) != 0 && answer.rfind("error ", 0) != 0) std::abort();
        if (answer.find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
