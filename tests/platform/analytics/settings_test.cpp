/*
 * Checks how a setting is looked up: first in an environment variable built from the app's prefix
 * and the setting's name, then in the json settings file, and otherwise as nullopt. A missing file
 * is normal and stays silent, while a malformed file or a nested value gives one log line that
 * must not repeat the contents. The fixture supplies a folder for the file and removes the
 * variables a test sets.
 */
#include "platform/analytics/settings.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "test_support.h"

namespace hl {
namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

constexpr const char* kPrefix = "HYBRIDLAB_";

class SettingsTest : public testing::Test {
protected:
    // Environment variables belong to the whole process, so one left behind would win over the
    // file in later tests.
    void TearDown() override {
        for (const auto& name : setVariables_) unsetenv(name.c_str());
    }
    void SetEnv(std::string_view name, const char* value) {
        // Asks Settings for the variable's name, so a test sets the same variable that Get reads
        // with this prefix.
        const std::string variable = Settings(kPrefix).EnvironmentName(name);
        setenv(variable.c_str(), value, 1);
        setVariables_.push_back(variable);
    }
    // Replaces earlier contents. The temporary stream closes at the end of the statement, so the
    // text is on disk before Load reads it.
    void WriteSettings(std::string_view text) { std::ofstream(dir.Path() / Settings::kFileName) << text; }

    TempDir dir;

private:
    std::vector<std::string> setVariables_;
};

TEST(SettingsNameTest, EnvironmentNamesTakeTheAppsPrefix) {
    EXPECT_EQ(Settings(kPrefix).EnvironmentName("param_events_api_key"), "HYBRIDLAB_PARAM_EVENTS_API_KEY");
    // Letters become capitals, '.' and '-' become '_', and digits stay as they are.
    EXPECT_EQ(Settings(kPrefix).EnvironmentName("Online.env-name2"), "HYBRIDLAB_ONLINE_ENV_NAME2");
    EXPECT_EQ(Settings("OTHER_").EnvironmentName("param_events_api_key"), "OTHER_PARAM_EVENTS_API_KEY");
    // Without a prefix there is no variable name at all, so common unprefixed variables cannot be
    // picked up by accident.
    EXPECT_EQ(Settings().EnvironmentName("param_events_api_key"), "");
}

TEST_F(SettingsTest, WithoutAPrefixTheEnvironmentIsNotRead) {
    WriteSettings(R"({"hl_test_key": "from file"})");
    SetEnv("hl_test_key", "from environment");
    ::setenv("HL_TEST_KEY", "unprefixed", 1);
    // Both the prefixed and the bare variable are set at this point, so getting the file's value
    // shows that neither was read.
    EXPECT_EQ(Settings::Load(dir.Path(), "").Get("hl_test_key"), "from file");
    EXPECT_EQ(Settings().Get("hl_test_key"), std::nullopt);
    ::unsetenv("HL_TEST_KEY");
}

TEST_F(SettingsTest, EnvironmentWinsOverFile) {
    WriteSettings(R"({"hl_test_key": "from file", "hl_test_other": "file only"})");
    SetEnv("hl_test_key", "from environment");
    const Settings settings = Settings::Load(dir.Path(), kPrefix);
    EXPECT_EQ(settings.Get("hl_test_key"), "from environment");
    EXPECT_EQ(settings.Get("hl_test_other"), "file only");
    EXPECT_EQ(settings.Get("hl_test_missing"), std::nullopt);
}

TEST_F(SettingsTest, EmptyEnvironmentValueFallsBackToFile) {
    WriteSettings(R"({"hl_test_key": "from file"})");
    // A variable that is set but empty counts as not set, so it cannot blank out a value from the
    // file.
    SetEnv("hl_test_key", "");
    EXPECT_EQ(Settings::Load(dir.Path(), kPrefix).Get("hl_test_key"), "from file");
}

TEST_F(SettingsTest, EnvironmentOnlyWithoutFile) {
    LogCapture log;
    SetEnv("hl_test_key", "set");
    const Settings settings = Settings::Load(dir.Path(), kPrefix);
    EXPECT_EQ(settings.Get("hl_test_key"), "set");
    // Settings made without Load have no file behind them but still read the environment.
    EXPECT_EQ(Settings(kPrefix).Get("hl_test_key"), "set");
    EXPECT_TRUE(log.Lines().empty());  // no file is not a problem
}

TEST_F(SettingsTest, PlainValuesBecomeTextAndNestedOnesAreIgnored) {
    LogCapture log;
    // The number 42 becomes "42" and true becomes "true". An object has no plain text form, so it
    // is skipped with one log line.
    WriteSettings(R"({"hl_test_number": 42, "hl_test_flag": true, "hl_test_nested": {"a": "SECRETVALUE"}})");
    const Settings settings = Settings::Load(dir.Path(), kPrefix);
    EXPECT_EQ(settings.Get("hl_test_number"), "42");
    EXPECT_EQ(settings.Get("hl_test_flag"), "true");
    EXPECT_EQ(settings.Get("hl_test_nested"), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].find("SECRETVALUE"), std::string::npos);
}

TEST_F(SettingsTest, MalformedFileGivesNoSettingsAndHidesItsContents) {
    for (const char* text : {R"({"hl_test_key": "SECRETVALUE1234567890")",  // unterminated
                             R"(["SECRETVALUE1234567890"])",                // not an object
                             "SECRETVALUE1234567890"}) {
        SCOPED_TRACE(text);
        WriteSettings(text);
        // Made anew in each round, so the count of one below covers this text alone.
        LogCapture log;
        const Settings settings = Settings::Load(dir.Path(), kPrefix);
        EXPECT_EQ(settings.Get("hl_test_key"), std::nullopt);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(Settings::kFileName), std::string::npos);
        // A json parse error can quote the text it read last, so passing its message on to the log
        // could reveal the value.
        EXPECT_EQ(log.Lines()[0].find("SECRETVALUE"), std::string::npos) << log.Lines()[0];
    }
}

}  // namespace
}  // namespace hl
