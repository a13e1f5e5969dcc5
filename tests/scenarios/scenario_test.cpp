// Runs every scenario script of this folder through the headless host.
//
// A script is host commands, one a line, each optionally followed by what its answer must be:
//   => ok 30            the answer, exactly
//   =~ ^ok "1\.0+K"$    the answer matches this regular expression
// A command without an expectation must not answer `error`. Lines starting with # are comments;
// a first line `#! content DIR` runs the script on another content folder (relative to tests/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/host/host.h"
#include "platform/store/clock.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ScenarioFiles() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(fs::path(HL_TEST_FIXTURES) / "scenarios"))
        if (e.path().extension() == ".scn") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, Passes) {
    const fs::path script = fs::path(HL_TEST_FIXTURES) / "scenarios" / GetParam();
    const fs::path data = fs::temp_directory_path() / ("hl-scenario-" + std::to_string(::getpid()) + "-" + GetParam());
    fs::remove_all(data);
    // A build setting as a player's install has one, so that param events are delivered too.
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << R"({"param_events_api_key": "SCENARIOTESTKEY00001"})";

    std::ifstream in(script);
    ASSERT_TRUE(in) << script;
    std::string first;
    std::getline(in, first);
    in.seekg(0);
    const std::string directive = "#! content ";
    AppOptions options;
    options.dataDir = data;
    options.contentDir = first.rfind(directive, 0) == 0 ? fs::path(HL_TEST_FIXTURES) / first.substr(directive.size())
                                                        : fs::path(HL_CONTENT_DIR);
    options.manualClock = true;
    options.recordAnalytics = true;
    options.clockUtcTicks = ParseIso8601Utc("2026-01-01T12:00:00Z");
    options.seed = 1234;
    Host host(options);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;

    std::string line, lastCommand, lastAnswer;
    bool checked = true;
    int lineNo = 0;
    auto checkUnexpected = [&] {
        if (!checked && lastAnswer.rfind("error", 0) == 0)
            ADD_FAILURE() << GetParam() << ": \"" << lastCommand << "\" answered " << lastAnswer;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        const std::string where = GetParam() + ":" + std::to_string(lineNo);
        if (line.rfind("=> ", 0) == 0) {
            EXPECT_EQ(lastAnswer, line.substr(3)) << where << " after \"" << lastCommand << "\"";
            checked = true;
        } else if (line.rfind("=~ ", 0) == 0) {
            EXPECT_TRUE(std::regex_search(lastAnswer, std::regex(line.substr(3))))
                << where << " after \"" << lastCommand << "\": " << lastAnswer << " does not match " << line.substr(3);
            checked = true;
        } else {
            checkUnexpected();
            lastCommand = line;
            lastAnswer = host.Execute(line);
            checked = false;
            if (host.QuitRequested()) break;
        }
    }
    checkUnexpected();
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(ScenarioFiles()),
                         [](const auto& p) {
                             std::string name = p.param.substr(0, p.param.size() - 4);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace hl
