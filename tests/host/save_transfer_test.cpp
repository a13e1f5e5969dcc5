// Saves carried from the settings panel, played through the host on the shipped laboratory: "Export
// save" writes the running game (unflushed changes too) to the documents folder, "Import save" shows what
// a file holds and, confirmed, replaces the store and starts the game again from it; a file that fails
// the checks of `hybridlab save import` is refused with its reason and changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/host/host.h"
#include "app/host/save_transfer.h"
#include "platform/store/clock.h"
#include "platform/store/save_file.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

struct SaveTransfer : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("hl-save-transfer-" + std::to_string(::getpid()));
    fs::path documents = root / "Documents";
    std::unique_ptr<Host> host;

    void SetUp() override {
        fs::remove_all(root);
        ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        AppOptions o;
        o.dataDir = root / "data";
        o.contentDir = HL_CONTENT_DIR;
        o.manualClock = true;
        o.clockUtcTicks = ParseIso8601Utc("2026-03-01T10:00:00Z");
        host = std::make_unique<Host>(o);
        std::string error;
        ASSERT_TRUE(host->Start(error)) << error;
        for (const char* line : {"pref set Scientist int 1", "pref set CatContainer int 1", "pref set SlotPanel1unlocked int 1",
                                 "pref set EvolutionTutorial int 4", "pref set Level int 7", "pref set Diamonds int 42",
                                 "wait 3", "set @Money.money 1234", "pause", "resume"})
            Ok(line);
    }
    void TearDown() override {
        host.reset();
        ::unsetenv("XDG_DOCUMENTS_DIR");
        fs::remove_all(root);
    }
    void Ok(const std::string& line) { ASSERT_EQ(host->Execute(line), "ok") << line; }
    std::string Run(const std::string& line) { return host->Execute(line); }
    void Press(const std::string& button) {
        Ok("click /Canvas/Settings/" + button);
        Ok("frames 1");
    }
    std::string Message() { return Run("text /Canvas/Settings/Panel/SaveMessage"); }
    std::string FileText() {
        std::ifstream in(documents / kCarriedSaveName, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SaveTransfer, ExportedThenImportedTheGameStartsAgainFromTheFile) {
    Ok("click /Canvas/Rewards/DailyRewards/Window/CloseButton");
    Ok("click /Canvas/Settings/SettingsButton");
    Ok("wait 0.4");
    Ok("pref set Unflushed int 5");  // in memory only: the file holds it too
    Press("Panel/ExportButton");
    EXPECT_EQ(Message(), "ok \"Saved to " + (documents / kCarriedSaveName).string() + "\"");
    std::string error;
    const auto exported = ReadSaveFile(FileText(), error);
    ASSERT_TRUE(exported) << error;
    EXPECT_EQ(exported->values.at("Level"), PrefValue(int32_t{7}));
    EXPECT_EQ(exported->values.at("Unflushed"), PrefValue(int32_t{5}));
    EXPECT_EQ(exported->values.at("Money"), PrefValue(1234.0f));

    // The game goes on: what it holds afterwards must not survive the import, flushed or not.
    Ok("set @Diamond.numberOfDiamond 3");
    Ok("pref set Later int 1");
    Ok("pref save");
    Ok("pref set Unsaved int 1");
    Press("Panel/ImportButton");
    EXPECT_EQ(Run("shown /Canvas/Settings/ImportConfirm"), "ok true");
    EXPECT_EQ(Run("text /Canvas/Settings/ImportConfirm/Window/Summary"),
              "ok \"Level 7\\n1.23K DNA, 42 diamonds\\nSaved on 2026-03-01 10:00\"");
    Press("ImportConfirm/Window/ConfirmButton");
    EXPECT_EQ(Run("scene"), "ok 0");  // started again from build index 0
    Ok("wait 3");
    EXPECT_EQ(Run("scene"), "ok 1");
    EXPECT_EQ(Run("get @Diamond.numberOfDiamond"), "ok 42");
    for (const char* gone : {"pref get Later", "pref get Unsaved"}) EXPECT_EQ(Run(gone), "ok none") << gone;
    EXPECT_EQ(Run("pref get Unflushed"), "ok int 5");
    EXPECT_EQ(Run("pref get Level"), "ok int 7");
    // The durable store holds exactly the file's keys (the new game has written its own since).
    Ok("relaunch");
    EXPECT_EQ(Run("pref get Later"), "ok none");
    EXPECT_EQ(Run("pref get Unflushed"), "ok int 5");
}

TEST_F(SaveTransfer, ABadFileIsRefusedWithItsReasonAndNothingChanges) {
    struct Case {
        const char* what;
        std::function<std::string(std::string)> file;  // from a sound export; empty: no file at all
        const char* reason;
    };
    const Case cases[] = {
        {"no file", nullptr, "no file"},
        {"not a save", [](std::string) { return std::string("hello"); }, "Not imported: "},
        {"cut short", [](std::string t) { return t.substr(0, t.size() / 2); }, "Not imported: "},
        {"edited", [](std::string t) { return t.replace(t.find("\"value\": 7"), 10, "\"value\": 9"); }, "checksum"},
        {"newer format", [](std::string t) { return t.replace(t.find("\"formatVersion\": 1"), 18, "\"formatVersion\": 2"); },
         "Not imported: "},
        {"too big", [](std::string t) { return t + std::string(kMaxSaveFileBytes, ' '); }, "more than 16 MiB"},
    };
    EXPECT_EQ(Run("click /Canvas/Settings/Panel/ExportButton"), "error /Canvas/Settings/Panel/ExportButton is hidden");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sound = WriteSaveFile(CurrentValues(host->App().Store()), "0.1.0", false);
        fs::remove_all(documents);
        if (c.file) {
            fs::create_directories(documents);
            std::ofstream(documents / kCarriedSaveName, std::ios::binary) << c.file(sound);
        }
        Ok("call /Canvas/Settings#SaveTransferPanel.ImportSave");
        const std::string message = Message();
        EXPECT_NE(message.find("Not imported: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(Run("shown /Canvas/Settings/ImportConfirm"), "ok false");
        EXPECT_EQ(Run("get /Canvas/Settings#SaveTransferPanel.importChosen"), "ok false");
        Ok("call /Canvas/Settings#SaveTransferPanel.ConfirmImport");  // nothing chosen: nothing happens
        Ok("frames 2");
        EXPECT_EQ(Run("scene"), "ok 1");
        EXPECT_EQ(Run("pref get Level"), "ok int 7");
    }
}

// The confirmation's date: when the file was made, in the device's zone; for an older file that does not
// say, when its game was last played; a dash when neither is known.
TEST(SaveSummary, TheDateIsWhenTheFileWasMadeElseWhenItWasLastPlayed) {
    const int64_t lastPlayed = *ParseIso8601Utc("2026-02-10T08:30:00Z");
    const std::string stamp = std::to_string(lastPlayed | (int64_t{1} << 62));  // a stamp the game writes (UTC kind)
    struct Case {
        const char* what;
        std::string made;
        std::map<std::string, PrefValue> values;
        int32_t offsetMinutes;
        const char* shown;
    };
    const Case cases[] = {
        {"made, UTC", "2026-03-01T10:05:00Z", {{"LastTime", stamp}}, 0, "2026-03-01 10:05"},
        {"made, three hours east", "2026-03-01T22:59:00Z", {}, 180, "2026-03-02 01:59"},
        {"an older file", "", {{"LastTime", stamp}}, 0, "2026-02-10 08:30"},
        {"a date of another form", "yesterday", {{"LastTime", stamp}}, 0, "2026-02-10 08:30"},
        {"never paused", "", {{"LastTime", std::string("0")}}, 0, ""},
    };
    for (const Case& c : cases) {
        const ManualClock clock(*ParseIso8601Utc("2027-01-04T06:00:00Z"), c.offsetMinutes);
        SaveFileContent save;
        save.madeUtc = c.made;
        save.values = c.values;
        save.values["Level"] = int32_t{12};
        const SaveSummary s = SummaryOf(save, clock);
        EXPECT_EQ(s.made, c.shown) << c.what;
        EXPECT_EQ(s.level, 12) << c.what;
    }
}

}  // namespace
}  // namespace hl
