// The showcase scenes from the command line: --scene plays one, --record saves its frames and, where
// ffmpeg is installed, a video; the saved game in the data folder is the same before and after. And the
// settings' switches as the window's mixer hears them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An exit code of -1 means that the program didn't end by itself, for example because a signal
// stopped it.
struct Ran {
    int exitCode = -1;
    std::string out, err;
};

// Read as binary, since pictures and the database are compared byte for byte.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keyed by the path relative to the folder, so comparing two snapshots finds added, removed
    // and renamed files as well as changed bytes.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = Slurp(e.path());
    return files;
}

// Gives each test an empty folder of its own and runs the real program as a shell command, so the
// tests see just what a user would: exit code, printed text and files.
class Showcase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: run the tests under xvfb-run";
        // The process id separates parallel runs, the test's name separates the tests within one
        // run.
        dir_ = fs::temp_directory_path() / ("hybridlab-showcase-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Removed after a failure too, so the assertions print the program's output themselves.
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The program with `args` (fixed words of the test, no player input), its output in files.
    Ran Program(const std::string& args) {
        // Both files are overwritten by the next run, which is why their text is copied into the
        // result.
        const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
        const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(HL_BINARY) + "' " + args + " >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }
    fs::path dir_;
};

TEST_F(Showcase, ARecordingSavesEveryFrameAndAVideoAndLeavesTheSavedGameAlone) {
    // A saved game, written by the host as the game writes it.
    const fs::path data = dir_ / "data";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // program below reads the script.
    std::ofstream(dir_ / "save.scn") << "pref set Scientist int 1\npref set Spin int 4\nload 1\nframes 3\npause\n";
    ASSERT_EQ(Program("host --data '" + data.string() + "' --script '" + (dir_ / "save.scn").string() + "'").exitCode, 0);
    const auto before = Snapshot(data);
    // Without a database in it, the comparison at the end could pass on two empty folders.
    ASSERT_TRUE(before.count("prefs.sqlite"));

    const fs::path rec = dir_ / "rec";
    const Ran run = Program("--data '" + data.string() + "' --window 270x480 --scene showcase_slot --record '" +
                            rec.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The slot showcase lasts 10.5 s: 315 frames at 30 a second.
    EXPECT_TRUE(fs::exists(rec / "frame_00001.png"));
    // Frames are numbered from 1, so number 315 is the last. The check for 316 shows that the
    // recording stops there.
    EXPECT_TRUE(fs::exists(rec / "frame_00315.png"));
    EXPECT_FALSE(fs::exists(rec / "frame_00316.png"));
    // The first and last pictures must differ; a recording of one frozen frame would pass the
    // other checks.
    EXPECT_NE(Slurp(rec / "frame_00001.png"), Slurp(rec / "frame_00315.png"));
    EXPECT_NE(run.out.find("recorded 315 frames"), std::string::npos) << run.out;
    // The outcome depends on the machine: with ffmpeg there must be a video of more than 1000
    // bytes, without it the program must say that there is none and still succeed.
    if (std::system("command -v ffmpeg > /dev/null") == 0) {
        ASSERT_TRUE(fs::exists(rec / "showcase_slot.mp4")) << run.out;
        EXPECT_GT(fs::file_size(rec / "showcase_slot.mp4"), 1000u);
    } else {
        EXPECT_NE(run.out.find("no video"), std::string::npos) << run.out;
    }
    EXPECT_EQ(Snapshot(data), before);
}

// Two kinds of refusal have different exit codes: 1 for a scene name that doesn't exist, 2 for
// flags that don't go together. Both must tell the user what would work.
TEST_F(Showcase, BadNamesAndFlagsAreRefusedWithWhatWouldDo) {
    const Ran unknown = Program("--data '" + (dir_ / "data").string() + "' --scene showcase_nothing");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("no showcase scene \"showcase_nothing\""), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("showcase_evolution, showcase_slot"), std::string::npos) << unknown.err;
    // The wrong name is refused without leaving a new saved game behind.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.sqlite"));

    const Ran recordAlone = Program("--record '" + (dir_ / "rec").string() + "'");
    EXPECT_EQ(recordAlone.exitCode, 2);
    EXPECT_NE(recordAlone.err.find("--record needs --scene NAME"), std::string::npos) << recordAlone.err;

    const Ran help = Program("--help");
    EXPECT_EQ(help.exitCode, 0);
    // The two spaces and the line break fix both ends of the name, so a longer name containing it
    // can't stand in for it.
    for (const char* name : {"showcase_fail1", "showcase_fail_all", "showcase_fail_legs", "showcase_fail_wing_head",
                             "showcase_evolution", "showcase_slot"})
        EXPECT_NE(help.out.find(std::string("  ") + name + "\n"), std::string::npos) << name;
}

// The script asks for the mixer's state five times, after each change and after the relaunch, and
// the five answers are compared in order.
TEST_F(Showcase, TheSoundSwitchesMuteTheWindowsMixerAtOnceAndAfterARelaunch) {
    // The relaunch is followed by setting the scientist and loading scene 1 again, and by opening
    // the settings panel before its switch is clicked a second time.
    std::ofstream(dir_ / "mixer.scn") << "pref set Scientist int 1\nload 1\nframes 3\nmixer\n"
                                         "click /Canvas/Settings/SettingsButton\nwait 0.3\n"
                                         "click /Canvas/Settings/Panel/SoundRow/Switch\nmixer\n"
                                         "click /Canvas/Settings/Panel/MusicRow/Switch\nmixer\n"
                                         "pause\nresume\nrelaunch\npref set Scientist int 1\nload 1\nframes 3\nmixer\n"
                                         "click /Canvas/Settings/SettingsButton\nwait 0.3\n"
                                         "click /Canvas/Settings/Panel/MusicRow/Switch\nmixer\n";
    const Ran run = Program("--data '" + (dir_ / "data").string() + "' --window 270x480 --script '" +
                            (dir_ / "mixer.scn").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> mixer;
    std::istringstream lines(run.out);
    // The program answers the other commands too; only lines opening like the mixer's answer are
    // kept.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ok {\"open\"", 0) == 0) mixer.push_back(line);
    // In order: both on at 128, effects off after the sound switch, music off as well, the same
    // after the relaunch, and music alone back. The "music" flag stays true throughout, so the
    // volumes are what shows the mute.
    const std::vector<std::string> expected = {
        R"(ok {"open":true,"music":true,"musicVolume":128,"effectsVolume":128})",
        R"(ok {"open":true,"music":true,"musicVolume":128,"effectsVolume":0})",
        R"(ok {"open":true,"music":true,"musicVolume":0,"effectsVolume":0})",
        // Kept through the relaunch, then the music back on at once.
        R"(ok {"open":true,"music":true,"musicVolume":0,"effectsVolume":0})",
        R"(ok {"open":true,"music":true,"musicVolume":128,"effectsVolume":0})",
    };
    EXPECT_EQ(mixer, expected) << run.out;
}

}  // namespace
