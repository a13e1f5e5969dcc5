// The host's command language: its addresses, its answer forms and its errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/clock.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// A small scene of its own: a counter button, a label and a camera.
const std::string kDemoContent = std::string(HL_TEST_FIXTURES) + "/fixtures/demo_content";

// Gives each test a started Host on an empty data folder, with the demo scene loaded and one frame
// already run. The clock is manual and starts at a fixed moment, so answers that show the time are
// the same on each run. Commands go straight to Execute in this process.
struct HostFixture : ::testing::Test {
    fs::path data = fs::temp_directory_path() / ("hl-host-test-" + std::to_string(::getpid()));
    std::unique_ptr<Host> host;
    void SetUp() override {
        // A folder left by a run that was cut short would bring old saved values into the test.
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
        // Tests that read the clock have to allow for this frame: it moves the time by 1/60 s.
        ASSERT_EQ(host->Execute("frames 1"), "ok");
    }
    void TearDown() override {
        // The host goes before its data folder, so nothing is still using the files when they are
        // removed.
        host.reset();
        fs::remove_all(data);
    }
    std::string Run(const std::string& line) { return host->Execute(line); }
};

// Holds plain pointers, so an answer built as a std::string has to outlive the table that refers
// to it.
struct Exchange {
    const char* command;
    const char* answer;
};

TEST_F(HostFixture, AddressesAndAnswerForms) {
    // The rows run in order on one host and some depend on earlier ones: once the counter's label
    // points to the Title, Add writes "Count: 1" there and not into the Counter. Reading haptics
    // also clears it, so the second read gives 0 after the 1 left by that Add. A preference key
    // may contain spaces.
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
        {"set /Canvas/Title.active false",
         "error no field \"active\" on /Canvas/Title (fields there: Text: enabled, color, raycastTarget, text, fontSize, "
         "alignment, bold, bestFit, minFontSize)"},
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
    // An error names what could have been meant: the number of matches, the fields or actions that
    // exist, or the allowed range. The address @Text is ambiguous with three matches, while
    // @Text#9 asks for a number beyond them.
    const Exchange table[] = {
        {"fly away", "error unknown command \"fly\""},
        {"get /Nowhere", "error no root object \"Nowhere\""},
        {"get /Canvas/Nope", "error no child \"Nope\" under /Canvas"},
        {"get @Text", "error ambiguous @Text: 3 found, 3 shown"},
        {"get @Text#9", "error @Text#9: 3 found"},
        {"get @Missing", "error no component Missing (0 found)"},
        {"get /Canvas/Counter.nothing",
         "error no field \"nothing\" on /Canvas/Counter (fields there: Text: enabled, color, raycastTarget, text, "
         "fontSize, alignment, bold, bestFit, minFontSize)"},
        {"get /Canvas/AddButton.enabled", "error ambiguous field \"enabled\" on /Canvas/AddButton: 2 components have it"},
        {"frames -1", "error usage: frames N (0 <= N <= 10000000)"},
        {"frames x", "error usage: frames N (0 <= N <= 10000000)"},
        {"dt 0", "error usage: dt SECONDS (0.0001 <= SECONDS <= 1)"},
        {"set @DemoCounter.count \"three\"", "error count: expected int"},
        {"call @DemoCounter.Add 3", "error Add: expects 0 argument(s), got 1"},
        {"call @DemoCounter.Jump", "error no action \"Jump\" on DemoCounter of /Logic (actions there: DemoCounter: Add)"},
        {"pointer sideways 1 2", "error usage: pointer down|move|up X Y"},
        {"pref set K int 1.5", "error expected a 32-bit integer"},
        {"tz 5000", "error usage: tz MINUTES (-1440..1440)"},
        {"clock set yesterday", "error usage: clock set YYYY-MM-DDTHH:MM:SSZ"},
        {"load 7", "error scene 7: no scene with that build index (build.json lists 1)"},
        {"events nonsense", "error usage: events [design|param|app]"},
        {"screenshot a.png", "error screenshots need the desktop front end"},
    };
    for (const auto& e : table) EXPECT_EQ(Run(e.command), e.answer) << e.command;
    // The refused load left the running scene in place, and the host still answers after the whole
    // list.
    EXPECT_EQ(Run("scene"), "ok 0");
}

// What a hostile or careless line holds: words that look like the syntax inside a value, numbers that
// are none, values nested beyond any the game uses.
TEST_F(HostFixture, ValuesAreReadByPositionAndOnlyAsFarAsTheyMakeSense) {
    // Nesting this deep would exhaust the stack of a reader that recursed without a limit; the
    // host has to answer with an error line instead.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Brackets inside a quoted string are text and do not count as depth, so this one gets as far
    // as the type check.
    const std::string deepString = "\"" + std::string(100, '[') + "\"";
    // The first type word after the key decides how the rest is read, so "a int 5" stays a string
    // and the trailing word in "2 string" spoils the number. A 32-bit float ends near 3.4e38, so
    // 3.4e38 is stored and 1e39 is refused. At 64 levels the value passes the depth check and
    // fails on its type; at 65 it is refused for depth.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"pref set X string \"a int 5\"", "ok"},
        {"pref get X", "ok string \"a int 5\""},
        {"pref set Key with words float 2 string", "error expected a number"},
        {"pref set Y int 3 float", "error expected a 32-bit integer"},
        {"pref set Money float 1e39", "error expected a number that is finite as a 32-bit float"},
        {"pref set Money float -1e39", "error expected a number that is finite as a 32-bit float"},
        {"pref set Money float inf", "error expected a number that is finite as a 32-bit float"},
        {"pref set Money float 3.4e38", "ok"},
        {"pref get Money", "ok float 3.4e+38"},
        {"pointer down NaN NaN", "error usage: pointer down|move|up X Y"},
        {"pointer up inf 1", "error usage: pointer down|move|up X Y"},
        {"pointer move 1 -inf", "error usage: pointer down|move|up X Y"},
        {"pointer down 1e39 1", "error usage: pointer down|move|up X Y"},
        {"set @DemoCounter.count " + deep, "error a value nests deeper than 64 levels"},
        {"set @DemoCounter.count " + std::string(65, '[') + std::string(65, ']'), "error a value nests deeper than 64 levels"},
        {"set @DemoCounter.count " + std::string(64, '[') + std::string(64, ']'), "error count: expected int"},
        {"set @DemoCounter.count " + deepString, "error count: expected int"},
        {"frames 1", "ok"},
    };
    // The message shows the first 60 characters, because some of these commands are 200,000
    // characters long.
    for (const auto& [command, answer] : table) EXPECT_EQ(Run(command), answer) << command.substr(0, 60);
}

// A mistyped number must not hold the host for hours, nor a number that is none move the clock.
TEST_F(HostFixture, NumbersOutsideTheirBoundsAreRefusedWithTheBound) {
    // These strings are kept in variables because the table below stores pointers into them.
    const std::string framesUsage = "error usage: frames N (0 <= N <= 10000000)";
    const std::string dtUsage = "error usage: dt SECONDS (0.0001 <= SECONDS <= 1)";
    const std::string repeatUsage = "error usage: repeat N COMMAND [; COMMAND ...] (0 <= N <= 1000000)";
    // The rows share one clock. At 0.5 s a frame, wait 1 is two frames and gives 10:00:01, and the
    // longest wait is 10000000 x 0.5 = 5000000 s. The bound 999.9999747 comes from 0.0001 held as
    // a 32-bit float, which is slightly smaller. Later wait 2 at 1 s a frame gives 10:00:03. The
    // limits of clock advance follow the current time: at 23:59:00 on the last day 59 s remain, so
    // 60 is refused, and ten seconds after the first moment -10 is the furthest step back.
    const Exchange table[] = {
        {"frames 10000001", framesUsage.c_str()},
        {"frames 99999999999999999999", framesUsage.c_str()},
        {"frames 0", "ok"},
        {"repeat 1000001 frames 0", repeatUsage.c_str()},
        {"repeat -1 frames 0", repeatUsage.c_str()},
        {"repeat 0 frames 1", "ok"},
        {"dt 0.5", "ok"},
        {"dt nan", dtUsage.c_str()},
        {"dt NaN", dtUsage.c_str()},
        {"dt inf", dtUsage.c_str()},
        {"dt 1e-9", dtUsage.c_str()},
        {"dt 0.00009", dtUsage.c_str()},
        {"dt 1.01", dtUsage.c_str()},
        {"dt 3600", dtUsage.c_str()},
        // The refused frame times did not take: still half a second a frame.
        {"clock set 2026-03-01T10:00:00Z", "ok"},
        {"wait 1", "ok"},
        {"clock", "ok \"2026-03-01T10:00:01Z\""},
        {"wait 5000001", "error usage: wait SECONDS (0 <= SECONDS <= 5000000: at most 10000000 frames of 0.5 s)"},
        {"wait nan", "error usage: wait SECONDS (0 <= SECONDS <= 5000000: at most 10000000 frames of 0.5 s)"},
        {"wait inf", "error usage: wait SECONDS (0 <= SECONDS <= 5000000: at most 10000000 frames of 0.5 s)"},
        {"wait -1", "error usage: wait SECONDS (0 <= SECONDS <= 5000000: at most 10000000 frames of 0.5 s)"},
        {"dt 0.0001", "ok"},
        {"wait 1000.0001", "error usage: wait SECONDS (0 <= SECONDS <= 999.9999747: at most 10000000 frames of 0.0001 s)"},
        {"dt 1", "ok"},
        {"wait 2", "ok"},
        {"clock", "ok \"2026-03-01T10:00:03Z\""},
        // The clock stays within the moments it can show: 0001-01-01 to 9999-12-31 23:59:59.9999999.
        {"clock advance nan", "error usage: clock advance SECONDS (-63907956003 <= SECONDS <= 251629941596: the clock stays within 0001-01-01..9999-12-31)"},
        {"clock set 9999-12-31T23:59:00Z", "ok"},
        {"clock advance 60", "error usage: clock advance SECONDS (-315537897540 <= SECONDS <= 59: the clock stays within 0001-01-01..9999-12-31)"},
        {"clock advance 59", "ok"},
        {"clock", "ok \"9999-12-31T23:59:59Z\""},
        {"clock advance 1e18", "error usage: clock advance SECONDS (-315537897599 <= SECONDS <= 0: the clock stays within 0001-01-01..9999-12-31)"},
        {"clock set 0001-01-01T00:00:10Z", "ok"},
        {"clock advance -11", "error usage: clock advance SECONDS (-10 <= SECONDS <= 315537897589: the clock stays within 0001-01-01..9999-12-31)"},
        {"clock advance -1e18", "error usage: clock advance SECONDS (-10 <= SECONDS <= 315537897589: the clock stays within 0001-01-01..9999-12-31)"},
        {"clock advance -10", "ok"},
        {"clock", "ok \"0001-01-01T00:00:00Z\""},
    };
    for (const auto& e : table) EXPECT_EQ(Run(e.command), e.answer) << e.command;
}

// Extra words are refused by every command the same way, and the command does nothing.
TEST_F(HostFixture, EveryCommandRefusesWordsBeyondItsOwn) {
    // Sets up traces that the refused commands would disturb: a count that a relaunch would lose
    // and a pulse that reading haptics would clear.
    ASSERT_EQ(Run("call @DemoCounter.Add"), "ok");  // one pulse, and a count only this run of the app has
    ASSERT_EQ(Run("clock set 2026-03-01T12:00:00Z"), "ok");
    // The usage printed for wait and clock advance has no computed limits here: with the wrong
    // number of words the general form is shown, and the limits appear when the number itself is
    // refused.
    const Exchange table[] = {
        {"pause x", "error usage: pause"},
        {"resume x", "error usage: resume"},
        {"relaunch x", "error usage: relaunch"},
        {"quit x", "error usage: quit"},
        {"scene x", "error usage: scene"},
        {"sounds x", "error usage: sounds"},
        {"haptics x", "error usage: haptics"},
        {"check x", "error usage: check"},
        {"frames 1 2", "error usage: frames N (0 <= N <= 10000000)"},
        {"wait 1 2", "error usage: wait SECONDS (at most 10000000 frames)"},
        {"dt 0.1 0.2", "error usage: dt SECONDS (0.0001 <= SECONDS <= 1)"},
        {"load 0 0", "error usage: load N"},
        {"tz 60 60", "error usage: tz MINUTES (-1440..1440)"},
        {"events app x", "error usage: events [design|param|app]"},
        {"pointer down 1 2 3", "error usage: pointer down|move|up X Y"},
        {"clock x", "error usage: clock | clock set YYYY-MM-DDTHH:MM:SSZ | clock advance SECONDS"},
        {"clock set 2026-01-01T00:00:00Z x", "error usage: clock set YYYY-MM-DDTHH:MM:SSZ"},
        {"clock advance 1 2", "error usage: clock advance SECONDS"},
        {"pref save x", "error usage: pref save"},
        {"pref", "error usage: pref get KEY | pref set KEY int|float|string VALUE | pref save"},
        {"pref forget K", "error usage: pref get KEY | pref set KEY int|float|string VALUE | pref save"},
    };
    for (const auto& e : table) EXPECT_EQ(Run(e.command), e.answer) << e.command;
    // The four checks from here on look for side effects, since a command could print its usage
    // and still have acted.
    EXPECT_FALSE(host->QuitRequested());
    EXPECT_EQ(Run("clock"), "ok \"2026-03-01T12:00:00Z\"");  // not moved
    EXPECT_EQ(Run("frames 1"), "ok");                         // not paused
    EXPECT_EQ(Run("get @DemoCounter.count"), "ok 1");          // not relaunched
    EXPECT_EQ(Run("haptics"), "ok 1");                        // not read
}

// A `@Type` address is answered from a search the scene keeps between commands: it must follow
// the tree when objects come, are hidden, move, or are destroyed.
TEST_F(HostFixture, TypeAddressesFollowTheTreeAsItChanges) {
    // Taken once for the whole test, which holds because no step loads another scene.
    Scene& scene = *host->App().Eng().ActiveScene();
    SceneObject* logic = scene.FindRoot("Logic");
    ASSERT_NE(logic, nullptr);
    // Applies one change to the tree and then asks one question through the host. The same host is
    // used throughout, so an answer kept from an earlier step would show up as a wrong path or
    // count.
    const auto step = [&](const char* what, std::function<void()> change, const Exchange& expected) {
        SCOPED_TRACE(what);
        if (change) change();
        EXPECT_EQ(Run(expected.command), expected.answer);
    };
    // Captured by reference: the second step fills it and later steps use it. After the frame that
    // follows Destroy it must not be used again.
    SceneObject* copy = nullptr;
    step("the scene as loaded", nullptr, {"path @DemoCounter", "ok \"/Logic\""});
    // The copy is placed at the root with the same name, so the address without a number now has
    // two matches and is refused.
    step("a second counter comes", [&] { copy = &scene.Instantiate(*logic, nullptr); },
         {"path @DemoCounter", "error ambiguous @DemoCounter: 2 found, 2 shown"});
    // A hidden object drops out of the plain address, which becomes unique again, but it still
    // counts when the address carries a number.
    step("the copy is hidden", [&] { copy->SetActive(false); }, {"path @DemoCounter", "ok \"/Logic\""});
    step("numbered, hidden ones count", nullptr, {"path @DemoCounter#1", "ok \"/Logic\""});
    // Moving the object changes its path but not its number: it is still #0.
    step("the first one moves", [&] { logic->SetParent(scene.FindRoot("Canvas")); },
         {"path @DemoCounter#0", "ok \"/Canvas/Logic\""});
    // The count drops as soon as Destroy is called, before any frame has run.
    step("the copy is being destroyed", [&] { copy->Destroy(); }, {"path @DemoCounter#1", "error @DemoCounter#1: 1 found"});
    step("it is gone", [&] { ASSERT_EQ(Run("frames 1"), "ok"); }, {"path @DemoCounter", "ok \"/Canvas/Logic\""});
}

TEST_F(HostFixture, ClickNeedsAShownInteractableButton) {
    EXPECT_EQ(Run("set /Canvas/AddButton#Button.interactable false"), "ok");
    // The refused click must not reach the counter; the count of 1 at the end includes the one
    // click that was accepted.
    EXPECT_EQ(Run("click /Canvas/AddButton"), "error /Canvas/AddButton is not interactable");
    EXPECT_EQ(Run("set /Canvas/AddButton#Button.interactable true"), "ok");
    // A shown object is not enough: without a Button on it the click is refused by name.
    EXPECT_EQ(Run("click /Canvas/Title"), "error /Canvas/Title has no Button");
    EXPECT_EQ(Run("click /Canvas/AddButton"), "ok");
    EXPECT_EQ(Run("get @DemoCounter.count"), "ok 1");
}

TEST_F(HostFixture, PointerPressAndReleaseOnAButtonIsAClick) {
    // The button sits at canvas (540, 760) with y up: (540, 1160) from the top.
    EXPECT_EQ(Run("pointer down 540 1160"), "ok");
    EXPECT_EQ(Run("pointer up 540 1160"), "ok");
    // The count is read after a frame has run, so the press and release have been through the
    // game's own loop.
    EXPECT_EQ(Run("frames 1"), "ok");
    EXPECT_EQ(Run("get @DemoCounter.count"), "ok 1");
    // Released elsewhere: no click.
    Run("pointer down 540 1160");
    // The release point lies away from the button, so the press is dropped and the count stays at
    // 1 from the first click.
    Run("pointer up 100 100");
    Run("frames 1");
    EXPECT_EQ(Run("get @DemoCounter.count"), "ok 1");
}

TEST_F(HostFixture, ClockMovesWithGameTimeAndOnCommand) {
    EXPECT_EQ(Run("clock"), "ok \"2026-03-01T10:00:00.0166667Z\"");  // one frame of 1/60 s so far
    EXPECT_EQ(Run("dt 0.5"), "ok");
    // Four frames of 0.5 s, which add exactly 2 s to the fraction left by the fixture's frame.
    EXPECT_EQ(Run("wait 2"), "ok");
    EXPECT_EQ(Run("clock"), "ok \"2026-03-01T10:00:02.0166667Z\"");
    // Setting the clock replaces the whole time, the fraction included; going back 60 s from
    // midnight then crosses into the day before.
    EXPECT_EQ(Run("clock set 2026-03-02T00:00:00Z"), "ok");
    EXPECT_EQ(Run("clock advance -60"), "ok");
    EXPECT_EQ(Run("clock"), "ok \"2026-03-01T23:59:00Z\"");
}

TEST_F(HostFixture, PausedAppRunsNoFrames) {
    EXPECT_EQ(Run("pause"), "ok");
    // Frames are refused with an error and not silently skipped, so a script cannot take a paused
    // game for a running one.
    EXPECT_EQ(Run("frames 1"), "error the app is paused: resume first (a resume pays nothing for the time away; to see "
                              "offline earnings: clock advance SECONDS, then relaunch)");
    EXPECT_EQ(Run("resume"), "ok");
    EXPECT_EQ(Run("frames 1"), "ok");
}

TEST_F(HostFixture, DumpIsOneLineOfJson) {
    const std::string answer = Run("dump /Canvas/Counter");
    // The answer must begin with ok and an opened JSON object; the text is printed if it does not.
    ASSERT_EQ(answer.rfind("ok {", 0), 0u) << answer;
    // A line break inside the answer would be taken for the end of it by a program that reads one
    // line per command.
    EXPECT_EQ(answer.find('\n'), std::string::npos);
    EXPECT_NE(answer.find("\"type\":\"Text\""), std::string::npos);
    EXPECT_NE(answer.find("\"text\":\"Count: 0\""), std::string::npos);
}

TEST_F(HostFixture, ContentCheckOfASoundFolderIsEmpty) { EXPECT_EQ(Run("check"), "ok []"); }

// A content file with a byte that is not UTF-8 (here a name in another encoding) is a problem the
// check lists, with the byte shown as U+FFFD, instead of an answer that ends the host.
TEST(HostContentCheck, ListsAProblemWithABrokenByteAsOneJsonLine) {
    const fs::path dir = fs::temp_directory_path() / ("hl-host-utf8-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(kDemoContent, dir / "content", fs::copy_options::recursive);
    // Replaces the copied build list with one that also names the broken scene. The stream is a
    // temporary, so the file is closed before the host starts.
    std::ofstream(dir / "content" / "build.json") << R"({ "scenes": ["scenes/demo.json", "scenes/broken.json"] })";
    // The byte E9 opens a three-byte sequence in UTF-8, but a quotation mark follows it, so the
    // name cannot be decoded.
    std::ofstream(dir / "content" / "scenes" / "broken.json", std::ios::binary) << "{ \"name\": \"Broken\", \"objects\": [ { \"name\": \"Caf\xE9\" } ] }";
    AppOptions o;
    o.dataDir = dir / "data";
    o.contentDir = dir / "content";
    o.manualClock = true;
    Host host(o);
    std::string error;
    // The start succeeds although the second scene is broken; the host comes up in scene 0, and
    // the check is what reports the other file.
    ASSERT_TRUE(host.Start(error)) << error;
    const std::string answer = host.Execute("check");
    ASSERT_EQ(answer.rfind("ok [", 0), 0u) << answer;
    // Skips the three characters of "ok " to reach the JSON array. Parsing it also proves that the
    // answer itself is valid UTF-8.
    const auto problems = nlohmann::json::parse(answer.substr(3));
    ASSERT_EQ(problems.size(), 1u) << answer;
    const std::string problem = problems[0].get<std::string>();
    EXPECT_NE(problem.find("broken.json"), std::string::npos) << problem;
    EXPECT_NE(problem.find("\xEF\xBF\xBD"), std::string::npos) << problem;  // U+FFFD
    // Shows that the host still answers after it has reported the byte.
    EXPECT_EQ(host.Execute("scene"), "ok 0");
    fs::remove_all(dir);
}

// Runs the real program through a shell, unlike the fixture's tests, so it also covers the flags,
// the reading of the script and the exit code.
TEST(HostProgram, RunsAScriptAndAnswersOneLinePerCommand) {
    const fs::path dir = fs::temp_directory_path() / ("hl-host-cli-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The inner block closes the script file before the program reads it.
        std::ofstream script(dir / "s.txt");
        script << "# a comment\n\nscene\nbogus\nframes 2\nquit\nscene\n";
    }
    // Errors go into the same file as the answers, so any extra message would break the exact
    // comparison below.
    const std::string cmd = std::string(HL_BINARY) + " host --content " + kDemoContent + " --data " + (dir / "data").string() + " --script " +
                            (dir / "s.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    // An unknown command in the script does not make the run fail: the exit code is still 0.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream out(dir / "out.txt");
    std::stringstream text;
    text << out.rdbuf();
    // Seven lines go in and four answers come out: the comment and the empty line get none, and
    // the scene after quit is never run.
    EXPECT_EQ(text.str(), "ok 0\nerror unknown command \"bogus\"\nok\nok\n");

    // A broken content folder: a clear message and a non-zero exit, no crash.
    fs::create_directories(dir / "broken");
    // The array is closed by a brace, a syntax error on the first line, which is why the message
    // is expected to contain build.json:1: with the line number.
    std::ofstream(dir / "broken" / "build.json") << "{ \"scenes\": [ }";
    // The empty input lets the program end by itself if it should start after all, so the test
    // cannot hang waiting for commands.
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
