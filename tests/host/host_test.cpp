// The host's command language: its addresses, its answer forms and its errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/host/host.h"
#include "platform/store/clock.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// A small scene of its own: a counter button, a label and a camera.
const std::string kDemoContent = std::string(HL_TEST_FIXTURES) + "/fixtures/demo_content";

struct HostFixture : ::testing::Test {
    fs::path data = fs::temp_directory_path() / ("hl-host-test-" + std::to_string(::getpid()));
    std::unique_ptr<Host> host;
    void SetUp() override {
        fs::remove_all(data);
        AppOptions o;
        o.dataDir = data;
        o.contentDir = kDemoContent;
        o.manualClock = true;
        o.recordAnalytics = true;
        o.clockUtcTicks = ParseIso8601Utc("2026-03-01T10:00:00Z");
        host = std::make_unique<Host>(o);
        std::string error;
        ASSERT_TRUE(host->Start(error)) << error;
        ASSERT_EQ(host->Execute("frames 1"), "ok");
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(data);
    }
    std::string Run(const std::string& line) { return host->Execute(line); }
};

struct Exchange {
    const char* command;
    const char* answer;
};

TEST_F(HostFixture, AddressesAndAnswerForms) {
    const Exchange table[] = {
        {"name /Canvas/Counter", "ok \"Counter\""},
        {"path ~Counter", "ok \"/Canvas/Counter\""},
        {"path /Canvas/2", "ok \"/Canvas/Counter\""},
        {"path /Canvas/AddButton/Label/..", "ok \"/Canvas/AddButton\""},
        {"count /Canvas", "ok 4"},
        {"get @DemoCounter.label", "ok ref \"/Canvas/Counter\""},
        {"get @DemoCounter.key", "ok \"DemoCount\""},
        {"get @DemoCounter.enabled", "ok true"},
        {"get /Canvas/Counter#Text.fontSize", "ok 80"},
        {"get @Camera.orthographicSize", "ok 5"},
        {"text @DemoCounter.label", "ok \"Count: 0\""},
        {"get @DemoCounter.label.fontSize", "ok 80"},
        {"get @Text#0.text", "ok \"hybridlab\""},
        {"shown /Canvas/Title", "ok true"},
        {"interactable /Canvas/AddButton", "ok true"},
        {"sprite /Canvas/AddButton", "ok \"button\""},
        {"fill /Canvas/AddButton", "ok 1"},
        {"tint /Canvas/AddButton", "ok [1,1,1,1]"},
        {"scene", "ok 0"},
        {"set /Canvas/Title#Text.text \"two words\"", "ok"},
        {"text /Canvas/Title", "ok \"two words\""},
        {"set @DemoCounter.label /Canvas/Title", "ok"},
        {"get @DemoCounter.label", "ok ref \"/Canvas/Title\""},
        {"call @DemoCounter.Add", "ok"},
        {"text /Canvas/Title", "ok \"Count: 1\""},
        {"set /Canvas/Title.active false", "error no field \"active\" on /Canvas/Title"},
        {"pref get Nothing", "ok none"},
        {"pref set Some Key float 1.5", "ok"},
        {"pref get Some Key", "ok float 1.5"},
        {"pref set Name string \"a b\"", "ok"},
        {"pref get Name", "ok string \"a b\""},
        {"haptics", "ok 1"},
        {"haptics", "ok 0"},
        {"sounds", "ok []"},
    };
    for (const auto& e : table) EXPECT_EQ(Run(e.command), e.answer) << e.command;
}

TEST_F(HostFixture, BadInputGetsAnErrorLineAndTheHostGoesOn) {
    const Exchange table[] = {
        {"fly away", "error unknown command \"fly\""},
        {"get /Nowhere", "error no root object \"Nowhere\""},
        {"get /Canvas/Nope", "error no child \"Nope\" under /Canvas"},
        {"get @Text", "error ambiguous @Text: 3 found, 3 shown"},
        {"get @Text#9", "error @Text#9: 3 found"},
        {"get @Missing", "error no component Missing (0 found)"},
        {"get /Canvas/Counter.nothing", "error no field \"nothing\" on /Canvas/Counter"},
        {"get /Canvas/AddButton.enabled", "error ambiguous field \"enabled\" on /Canvas/AddButton: 2 components have it"},
        {"frames -1", "error usage: frames N (0 <= N <= 10000000)"},
        {"frames x", "error usage: frames N (0 <= N <= 10000000)"},
        {"dt 0", "error usage: dt SECONDS (0.0001 <= SECONDS <= 1)"},
        {"set @DemoCounter.count \"three\"", "error count: expected int"},
        {"call @DemoCounter.Add 3", "error Add: expects 0 argument(s), got 1"},
        {"call @DemoCounter.Jump", "error no action \"Jump\" on DemoCounter of /Logic"},
        {"pointer sideways 1 2", "error usage: pointer down|move|up X Y"},
        {"pref set K int 1.5", "error expected a 32-bit integer"},
        {"tz 5000", "error usage: tz MINUTES (-1440..1440)"},
        {"clock set yesterday", "error usage: clock set YYYY-MM-DDTHH:MM:SSZ"},
        {"load 7", "error scene 7: no scene with that build index (build.json lists 1)"},
        {"events nonsense", "error usage: events [design|param|app]"},
        {"screenshot a.png", "error screenshots need the desktop front end"},
    };
    for (const auto& e : table) EXPECT_EQ(Run(e.command), e.answer) << e.command;
    EXPECT_EQ(Run("scene"), "ok 0");
}

TEST_F(HostFixture, ClickNeedsAShownInteractableButton) {
    EXPECT_EQ(Run("set /Canvas/AddButton#Button.interactable false"), "ok");
    EXPECT_EQ(Run("click /Canvas/AddButton"), "error /Canvas/AddButton is not interactable");
    EXPECT_EQ(Run("set /Canvas/AddButton#Button.interactable true"), "ok");
    EXPECT_EQ(Run("click /Canvas/Title"), "error /Canvas/Title has no Button");
    EXPECT_EQ(Run("click /Canvas/AddButton"), "ok");
    EXPECT_EQ(Run("get @DemoCounter.count"), "ok 1");
}

TEST_F(HostFixture, PointerPressAndReleaseOnAButtonIsAClick) {
    // The button sits at canvas (540, 760) with y up: (540, 1160) from the top.
    EXPECT_EQ(Run("pointer down 540 1160"), "ok");
    EXPECT_EQ(Run("pointer up 540 1160"), "ok");
    EXPECT_EQ(Run("frames 1"), "ok");
    EXPECT_EQ(Run("get @DemoCounter.count"), "ok 1");
    // Released elsewhere: no click.
    Run("pointer down 540 1160");
    Run("pointer up 100 100");
    Run("frames 1");
    EXPECT_EQ(Run("get @DemoCounter.count"), "ok 1");
}

TEST_F(HostFixture, ClockMovesWithGameTimeAndOnCommand) {
    EXPECT_EQ(Run("clock"), "ok \"2026-03-01T10:00:00.0166667Z\"");  // one frame of 1/60 s so far
    EXPECT_EQ(Run("dt 0.5"), "ok");
    EXPECT_EQ(Run("wait 2"), "ok");
    EXPECT_EQ(Run("clock"), "ok \"2026-03-01T10:00:02.0166667Z\"");
    EXPECT_EQ(Run("clock set 2026-03-02T00:00:00Z"), "ok");
    EXPECT_EQ(Run("clock advance -60"), "ok");
    EXPECT_EQ(Run("clock"), "ok \"2026-03-01T23:59:00Z\"");
}

TEST_F(HostFixture, PausedAppRunsNoFrames) {
    EXPECT_EQ(Run("pause"), "ok");
    EXPECT_EQ(Run("frames 1"), "error the app is paused: resume first");
    EXPECT_EQ(Run("resume"), "ok");
    EXPECT_EQ(Run("frames 1"), "ok");
}

TEST_F(HostFixture, DumpIsOneLineOfJson) {
    const std::string answer = Run("dump /Canvas/Counter");
    ASSERT_EQ(answer.rfind("ok {", 0), 0u) << answer;
    EXPECT_EQ(answer.find('\n'), std::string::npos);
    EXPECT_NE(answer.find("\"type\":\"Text\""), std::string::npos);
    EXPECT_NE(answer.find("\"text\":\"Count: 0\""), std::string::npos);
}

TEST_F(HostFixture, ContentCheckOfASoundFolderIsEmpty) { EXPECT_EQ(Run("check"), "ok []"); }

TEST(HostProgram, RunsAScriptAndAnswersOneLinePerCommand) {
    const fs::path dir = fs::temp_directory_path() / ("hl-host-cli-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream script(dir / "s.txt");
        script << "# a comment\n\nscene\nbogus\nframes 2\nquit\nscene\n";
    }
    const std::string cmd = std::string(HL_BINARY) + " host --content " + kDemoContent + " --data " + (dir / "data").string() + " --script " +
                            (dir / "s.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream out(dir / "out.txt");
    std::stringstream text;
    text << out.rdbuf();
    EXPECT_EQ(text.str(), "ok 0\nerror unknown command \"bogus\"\nok\nok\n");

    // A broken content folder: a clear message and a non-zero exit, no crash.
    fs::create_directories(dir / "broken");
    std::ofstream(dir / "broken" / "build.json") << "{ \"scenes\": [ }";
    const std::string bad = std::string(HL_BINARY) + " host --data " + (dir / "data").string() + " --content " +
                            (dir / "broken").string() + " < /dev/null > " + (dir / "err.txt").string() + " 2>&1";
    const int status = std::system(bad.c_str());
    EXPECT_NE(status, 0);
    std::ifstream err(dir / "err.txt");
    std::stringstream errText;
    errText << err.rdbuf();
    EXPECT_NE(errText.str().find("build.json:1:"), std::string::npos) << errText.str();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hl
