/*
 * Checks where developer log lines go: to a file in a data folder, to standard error as well when
 * asked, or to a handler that takes over one channel. The destination and the handlers are shared
 * by the whole process, so tests clear the handlers they set and the fixture puts the log back on
 * standard error before its folder is removed. Messages are then read back from the file, the
 * captured stream or the handler's list.
 */
#include "platform/base/dev_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace hl {
namespace {

// A missing file and an empty one both come back as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DevLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hybridlab-devlog-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in place, so dir is taken from
        // pattern afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Comes before the removal so that the log no longer points into a folder that is about to
        // go.
        SendDevLogToStandardError();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(DevLogTest, LinesGoToTheDataFoldersFileAndAHandlerTakesItsChannelInstead) {
    std::string error;
    ASSERT_TRUE(SendDevLogToFile(dir, false, error)) << error;
    std::vector<std::string> heard;
    // The handler holds heard by reference, so it has to be cleared before heard goes out of
    // scope.
    SetDevLogHandler("store", [&](std::string_view line) { heard.emplace_back(line); });
    ::testing::internal::CaptureStderr();
    DevLog("scene", "a binding failed");
    DevLog("store", "moved aside");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    SetDevLogHandler("store", {});
    DevLog("store", "back to the file");

    EXPECT_EQ(errors, "") << "a player never sees the developer log unless it was asked for";
    EXPECT_EQ(heard, std::vector<std::string>{"moved aside"});
    // "moved aside" is missing here because the handler took it; clearing the handler sends the
    // channel back to the file.
    EXPECT_EQ(ReadAll(dir / kDevLogFileName), "[scene] a binding failed\n[store] back to the file\n");
}

TEST_F(DevLogTest, OnceSaysALineOnlyTheFirstTimeForItsChannel) {
    std::vector<std::string> heard;
    SetDevLogHandler("analytics", [&](std::string_view line) { heard.emplace_back(line); });
    for (int i = 0; i < 3; ++i) DevLogOnce("analytics", "no key");
    DevLogOnce("analytics", "another fact");
    // Setting a handler, even an identical one, makes the channel forget which lines it has said,
    // so "no key" is heard a second time.
    SetDevLogHandler("analytics", [&](std::string_view line) { heard.emplace_back(line); });
    DevLogOnce("analytics", "no key");  // a new listener hears it again
    SetDevLogHandler("analytics", {});
    EXPECT_EQ(heard, (std::vector<std::string>{"no key", "another fact", "no key"}));
}

TEST_F(DevLogTest, AskedForStandardErrorTheLinesGoThereAsWellAsToTheFile) {
    std::string error;
    ASSERT_TRUE(SendDevLogToFile(dir, true, error)) << error;
    ::testing::internal::CaptureStderr();
    DevLog("scene", "said twice");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[scene] said twice\n");
    EXPECT_EQ(ReadAll(dir / kDevLogFileName), "[scene] said twice\n");
}

TEST_F(DevLogTest, AFilePastAMebibyteIsKeptAsTheOldLogAndANewOneBegun) {
    const std::string old(1u << 20, 'x');
    // The newline takes the file to 1048577 bytes, one past the mebibyte. The temporary stream
    // closes with this statement, so the full size is on disk before the log is opened.
    std::ofstream(dir / kDevLogFileName) << old << '\n';
    std::string error;
    ASSERT_TRUE(SendDevLogToFile(dir, false, error)) << error;
    DevLog("store", "fresh");
    EXPECT_EQ(ReadAll(dir / kDevLogFileName), "[store] fresh\n");
    // concat adds ".1" after the whole file name, where replace_extension would have swapped its
    // ending.
    EXPECT_EQ(ReadAll(fs::path(dir / kDevLogFileName).concat(".1")), old + '\n');
}

TEST_F(DevLogTest, AFolderThatCannotHoldTheFileIsReportedAndNothingReachesStandardError) {
    std::ofstream(dir / "not-a-folder") << "a file";
    std::string error;
    EXPECT_FALSE(SendDevLogToFile(dir / "not-a-folder", false, error));
    EXPECT_NE(error.find("developer log"), std::string::npos) << error;
    ::testing::internal::CaptureStderr();
    // Standard error was not asked for, so after the failed open the line is dropped and does not
    // fall back to it.
    DevLog("scene", "dropped");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(VerboseFromEnvironmentTest, AnyValueButEmptyOrZeroAsks) {
    struct Case {
        const char* value;
        bool verbose;
    };
    // The null value stands for a variable that is not set, which is different from one set to an
    // empty string; setenv cannot express it, so the loop unsets the variable instead.
    for (const Case& c : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"1", true}, Case{"yes", true}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value) ::setenv("HL_TEST_VERBOSE", c.value, 1);
        else ::unsetenv("HL_TEST_VERBOSE");
        EXPECT_EQ(VerboseFromEnvironment("HL_TEST_VERBOSE"), c.verbose);
    }
    ::unsetenv("HL_TEST_VERBOSE");
}

}  // namespace
}  // namespace hl
