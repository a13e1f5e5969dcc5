// Saves carried from the settings panel, played through the host on the shipped laboratory: "Export
// save" writes the running game (unflushed changes too) to the documents folder, "Import save" shows what
// a file holds and, confirmed, replaces the store and starts the game again from it; a file that fails
// the checks of `hybridlab save import` is refused with its reason and changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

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
    // With no file dialog (the host has none) the import asks for the path, starting from the export's.
    void ImportTyped(const std::vector<std::string>& typing = {}) {
        Ok("call /Canvas/Settings#SaveTransferPanel.ImportSave");
        ASSERT_EQ(Run("shown /Canvas/Settings/PathPrompt"), "ok true");
        ASSERT_EQ(Run("get " + std::string(kField) + ".focused"), "ok true");
        for (const std::string& line : typing) Ok(line);
        Ok("key enter");
        Ok("frames 1");
        EXPECT_EQ(Run("shown /Canvas/Settings/PathPrompt"), "ok false");
    }
    static constexpr const char* kField = "/Canvas/Settings/PathPrompt/Window/Field#TextField";
    std::string FileText() {
        std::ifstream in(documents / kCarriedSaveName, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SaveTransfer, ExportedThenImportedTheGameStartsAgainFromTheFile) {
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
    EXPECT_EQ(Run("shown /Canvas/Settings/PathPrompt"), "ok true");
    EXPECT_EQ(Run("get " + std::string(kField) + ".text"), "ok \"" + (documents / kCarriedSaveName).string() + "\"");
    Ok("key enter");
    Ok("frames 1");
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
        ImportTyped();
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

// The path field takes what is typed at its caret, UTF-8 a character at a time; Enter imports the path,
// a path that is no save file is refused with why, "~/" is the home folder, and Cancel imports nothing.
TEST_F(SaveTransfer, APathTypedIntoTheFieldIsEditedAtTheCaretAndImported) {
    struct Edit {
        const char* what;
        std::vector<std::string> lines;  // after the field was cleared
        const char* text;
        int caret;
    };
    const Edit edits[] = {
        {"typed", {"type \"/tmp/a b.json\""}, "/tmp/a b.json", 13},
        {"backspace at the end", {"type \"abc\"", "key backspace"}, "ab", 2},
        {"in the middle", {"type \"ac\"", "key left", "type \"b\""}, "abc", 2},
        {"home, delete and end", {"type \"xabc\"", "key home", "key delete", "key end", "type \"d\""}, "abcd", 4},
        {"a character of two bytes", {"type \"aış\"", "key backspace", "key left", "key right"}, "aı", 3},
        {"backspace on nothing", {"key backspace", "key left", "key delete"}, "", 0},
        {"control characters left out", {"type \"a\\nb\\tc\""}, "abc", 3},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        Ok("call /Canvas/Settings#SaveTransferPanel.ImportSave");
        Ok("call " + std::string(kField) + ".SetText \"\"");
        for (const std::string& line : e.lines) Ok(line);
        Ok("frames 1");
        EXPECT_EQ(Run("get " + std::string(kField) + ".text"), "ok " + nlohmann::json(e.text).dump());
        EXPECT_EQ(Run("get " + std::string(kField) + ".caret"), "ok " + std::to_string(e.caret));
        EXPECT_EQ(Run("text /Canvas/Settings/PathPrompt/Window/Field/Text"),
                  "ok " + nlohmann::json(std::string(e.text).insert(size_t(e.caret), "|")).dump());
        Ok("call /Canvas/Settings#SaveTransferPanel.CancelImport");
        EXPECT_EQ(Run("shown /Canvas/Settings/PathPrompt"), "ok false");
    }
    // What is typed while no field has the focus goes nowhere.
    const std::string before = Run("get " + std::string(kField) + ".text");
    Ok("type \"lost\"");
    Ok("frames 1");
    EXPECT_EQ(Run("get " + std::string(kField) + ".text"), before);
    EXPECT_EQ(Run("get " + std::string(kField) + ".focused"), "ok false");

    const std::string sound = WriteSaveFile(CurrentValues(host->App().Store()), "0.1.0", false);
    fs::create_directories(root / "home" / "saves");
    std::ofstream(root / "home" / "saves" / "carried.json", std::ios::binary) << sound;
    fs::create_directories(root / "a folder");
    struct Typed {
        const char* path;
        const char* message;  // empty: the file is shown to confirm
    };
    const Typed paths[] = {
        {"~/saves/carried.json", ""},
        {"", "Not imported: no file given"},
        {"/no/such/file.json", "Not imported: no file /no/such/file.json"},
        {"a folder", "is a folder"},
    };
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const fs::path cwd = fs::current_path();
    ::setenv("HOME", (root / "home").c_str(), 1);
    fs::current_path(root);
    for (const Typed& t : paths) {
        SCOPED_TRACE(t.path);
        ImportTyped({"call " + std::string(kField) + ".SetText " + nlohmann::json(t.path).dump()});
        const bool confirm = Run("shown /Canvas/Settings/ImportConfirm") == "ok true";
        EXPECT_EQ(confirm, *t.message == '\0') << Message();
        if (*t.message) {
            EXPECT_NE(Message().find(t.message), std::string::npos) << Message();
        }
        Ok("call /Canvas/Settings#SaveTransferPanel.CancelImport");
    }
    fs::current_path(cwd);
    ::setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(Run("scene"), "ok 1");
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
