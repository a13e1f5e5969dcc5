// The host's value parser: any text is one value with how much of the text it took, or a refusal
// that says why; an accepted value prints as one line, in the host's forms and as JSON.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/host/host.h"
#include "app/host/host_text.h"
#include "fuzz_target.h"
#include "platform/store/clock.h"

namespace {

hl::Host& TheHost() {
    static std::unique_ptr<hl::Host> host = [] {
        hl::AppOptions options;
        options.memoryStore = true;
        options.manualClock = true;
        options.clockUtcTicks = hl::ParseIso8601Utc("2026-12-24T12:00:00Z");
        options.firstScene = 1;  // the laboratory: addresses have a whole scene to walk
        auto made = std::make_unique<hl::Host>(options);
        std::string error;
        if (!made->Start(error)) std::abort();
        return made;
    }();
    return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    hl::Host& host = TheHost();
    // The first byte says whether an address may run to the end of the text (a last argument).
    const bool wholeText = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    hl::Value value;
    size_t consumed = 0;
    std::string error;
    if (!hl::ParseValue(host.App().Eng().ActiveScene(), text, wholeText, value, consumed, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (consumed > text.size()) std::abort();
    if (hl::FormatValue(value).find('\n') != std::string::npos) std::abort();
    if (hl::JsonText(hl::ValueToJson(value)).find('\n') != std::string::npos) std::abort();
    return 0;
}
