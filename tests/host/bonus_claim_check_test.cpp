// The content check of bonus claims that pay at once: the shipped content gives each its fly-out, and
// a copy with one piece taken away is reported with the file, the object and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/host/content_check.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Runs CheckContent over two kinds of folder: the shipped content, where each problem returned
// becomes a test failure, and a temporary copy with one text edit. The edit cases share one loop
// that copies the content afresh, replaces the first match of a string in one file, and then
// compares the number of problems and the wording of the last. The expected texts hold scene paths
// and object names, so renaming those objects in the content means changing the cases too.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BonusClaimCheck, TheShippedContentIsSound) {
    for (const std::string& problem : CheckContent(HL_CONTENT_DIR)) ADD_FAILURE() << problem;
}

// The problem is looked for inside the last report, so the rows depend on the order in which
// CheckContent lists them: the fourth row expects six reports and quotes the one for Tube6.
TEST(BonusClaimCheck, AMissingIconTemplateTargetOrStartingPointIsReported) {
    struct Case {
        const char* file;
        const char* from;  // the first occurrence is replaced
        const char* to;
        const char* problem;  // the last one reported
        size_t count;         // the buttons it touches
    };
    // Each edit leaves the file valid JSON: a whole key with its comma is cut out, a path becomes
    // null, or a name changes, so the reports concern the content and not its syntax.
    const Case cases[] = {
        {"prefabs/rewards/rewards.json", "\"#AdButton.rewardObj\": \"/Canvas/Economy/Templates/RewardDna\",", "",
         "scenes/laboratory.json: /Canvas/Rewards/InstantDnaPanel/Window/Offer1/AdButton#AdButton.rewardObj: not set; "
         "its reward (InstantDna.AddMoneyWithAds) pays at once", 1},
        {"prefabs/rewards/rewards.json", "\"rewardTarget\": \"/Canvas/Economy/TopBar/DiamondImage\"", "\"rewardTarget\": null",
         "scenes/laboratory.json: /Canvas/Rewards/Hud/InstantDiamonds/InstantDiamond#AdButton.rewardTarget: not set; "
         "its reward (InstantDiamond.AddDiamond)", 1},
        {"scenes/tube_room.json", "\"rewardTarget\": \"/Canvas/TopBar/DiamondImage\"", "\"rewardTarget\": null",
         "scenes/tube_room.json: /Canvas/Room/Tubes/Tube1/TubeCanvas/Production/AdButton#AdButton.rewardTarget: not set; "
         "its reward (TubeCanvas.AdClaimButton)", 1},
        {"scenes/tube_room.json", "\"name\": \"FromImage\"", "\"name\": \"Elsewhere\"",
         "scenes/tube_room.json: /Canvas/Room/Tubes/Tube6/TubeCanvas/Production/AdButton#AdButton.fromImage: the scene has "
         "no object named \"FromImage\"", 6},
    };
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("hl-bonus-check-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // The previous case's edit must go first, and a recursive copy without an overwrite option
        // fails on files that already exist.
        fs::remove_all(dir);
        fs::copy(HL_CONTENT_DIR, dir, fs::copy_options::recursive);
        std::string text = ReadAll(dir / c.file);
        const size_t at = text.find(c.from);
        // Stops when the content no longer holds the text to replace; replacing at npos would
        // throw.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before CheckContent reads the file.
        std::ofstream(dir / c.file, std::ios::binary | std::ios::trunc) << text;
        const std::vector<std::string> problems = CheckContent(dir);
        // An assertion and not an expectation, because back() below needs a list that is not
        // empty.
        ASSERT_EQ(problems.size(), c.count) << (problems.empty() ? "" : problems.front());
        EXPECT_NE(problems.back().find(c.problem), std::string::npos) << problems.back();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hl
