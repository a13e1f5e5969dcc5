// The game names itself to the engine: the data folder and the environment prefix come from the app.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/host/game_app.h"

namespace hl {
namespace {

TEST(GameIdentity, TheAppGivesTheEngineItsNameDataFolderAndEnvironmentPrefix) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("hl-identity-" + std::to_string(::getpid()));
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    AppOptions o;
    o.memoryStore = true;  // nothing is written to the folder
    o.manualClock = true;
    o.contentDir = HL_CONTENT_DIR;
    std::string error;
    auto app = GameApp::Create(o, error);
    ASSERT_NE(app, nullptr) << error;
    EXPECT_EQ(app->DataDir(), home / "hybridlab");
    EXPECT_EQ(app->Eng().DataDir(), home / "hybridlab");
    EXPECT_EQ(app->Eng().AppName(), "hybridlab");
    EXPECT_EQ(app->Eng().EnvironmentPrefix(), "HYBRIDLAB_");
    app.reset();
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace hl
