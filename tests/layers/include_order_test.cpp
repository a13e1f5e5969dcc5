// The layers of the code: no file includes a header of a layer above its own (docs/layers.txt),
// checked on the real tree and, to show the check bites, on small trees written for each case.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>

#include "include_order.h"

namespace fs = std::filesystem;

namespace hl::testing {
namespace {

// The parent of the folder that the build passes in HL_TEST_FIXTURES. The macro must not end in a
// slash: parent_path would then strip only the slash and the root would lie one folder too deep.
const fs::path kSourceRoot = fs::path(HL_TEST_FIXTURES).parent_path();

// Puts each problem on an indented line of its own in a failure message.
std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
}

TEST(Layers, EveryIncludeOfTheGameTheEngineAndTheFrontEndsFollowsTheOrder) {
    const LayerOrder order = ReadLayerOrder(kSourceRoot / "docs/layers.txt");
    // An empty order has no top folders, so the check would read no file, find no problem and
    // pass. This line must come first.
    ASSERT_FALSE(order.folders.empty()) << "docs/layers.txt is missing or empty";
    const std::vector<std::string> problems = CheckIncludeOrder(kSourceRoot, order);
    EXPECT_TRUE(problems.empty()) << "includes against docs/layers.txt:" << Lines(problems);
}

TEST(Layers, EveryFolderOfCodeHasItsPlace) {
    // Tests, benchmarks and fuzz targets may include anything; every other folder with C++ code is layered.
    const LayerOrder order = ReadLayerOrder(kSourceRoot / "docs/layers.txt");
    // Only the first level of folders is compared here. A deeper folder without a place, such as
    // platform/audio, is caught by CheckIncludeOrder in the test above.
    const std::vector<std::string> tops = order.Tops();
    for (const auto& entry : fs::directory_iterator(kSourceRoot)) {
        const std::string name = entry.path().filename().string();
        // The prefix test also covers build folders with a suffix, such as build-debug.
        if (!entry.is_directory() || name.starts_with(".") || name.starts_with("build") || name == "tests" ||
            name == "bench" || name == "fuzz")
            continue;
        bool hasCode = false;
        for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
            const std::string ext = file.path().extension().string();
            hasCode = hasCode || ext == ".h" || ext == ".cpp";
        }
        if (hasCode) {
            EXPECT_NE(std::find(tops.begin(), tops.end(), name), tops.end()) << name << "/ is in no layer";
        }
    }
}

using Files = std::map<std::string, std::string>;

// A tree of a few files under a fresh temporary folder of its own.
class Tree {
public:
    // The process id separates test programs running at the same time, and the counter separates
    // the trees within one program. The folder is cleared first in case an earlier process with
    // the same id left one behind.
    explicit Tree(const Files& files) {
        static int trees = 0;
        root_ = fs::temp_directory_path() /
                ("hl-layers-" + std::to_string(::getpid()) + "-" + std::to_string(++trees));
        fs::remove_all(root_);
        for (const auto& [path, text] : files) {
            // An ofstream creates no folders, so the parents must exist before the file is opened.
            fs::create_directories((root_ / path).parent_path());
            std::ofstream(root_ / path) << text;
        }
    }
    // The files go with the object, so a Tree must stay alive for as long as its Root() is read.
    ~Tree() { fs::remove_all(root_); }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

// Gives the ranks store and analytics 0, scene 1, services 2, core 3, evolution 4 and app 5, which
// the cases below rely on.
const char* kOrder =
    "# lowest first\n"
    "platform/store platform/analytics\n"
    "platform/scene\n"
    "services\n"
    "core\n"
    "evolution\n"
    "app\n";

TEST(Layers, TheCheckNamesEachIncludeAgainstTheOrder) {
    // `files` is the whole tree of a case; an empty `expected` means that the tree must pass.
    struct Case {
        const char* what;
        Files files;
        std::vector<std::string> expected;  // the start of each problem, "file:line"
    };
    const std::vector<Case> cases = {
        {"includes downwards and within a layer pass",
         {{"core/money.h", "#pragma once\n#include \"services/events.h\"\n#include \"core/diamond.h\"\n"},
          {"core/diamond.h", "#include \"platform/scene/ui.h\"\n#include <string>\n"},
          {"services/events.h", "#include \"platform/store/pref_store.h\"\n"},
          {"app/main.cpp", "#include \"evolution/lab.h\"\n#include \"core/money.h\"\n"}},
         {}},
        {"a reverse include is named with its file and line",
         {{"core/gain.cpp", "#include \"core/gain.h\"\n\n#include \"evolution/product.h\"\n"},
          {"core/gain.h", ""},
          {"evolution/product.h", "#include \"core/gain.h\"\n"}},
         {"core/gain.cpp:3"}},
        {"the engine includes no game folder",
         {{"platform/scene/scene.cpp", "#include \"platform/scene/scene.h\"\n#include \"services/ads.h\"\n"},
          {"services/ads.h", ""}},
         {"platform/scene/scene.cpp:2"}},
        {"no game folder includes the front ends",
         {{"evolution/lab.cpp", "  #  include <app/host/host.h>\n"}, {"app/host/host.h", ""}},
         {"evolution/lab.cpp:1"}},
        {"the lower engine pieces do not include the scene tree; pieces of one line may meet",
         {{"platform/store/clock.cpp", "#include \"platform/analytics/sink.h\"\n#include \"platform/scene/engine.h\"\n"},
          {"platform/analytics/sink.h", ""}},
         {"platform/store/clock.cpp:2"}},
        {"a relative path does not slip past",
         {{"services/ads.cpp", "#include \"../core/money.h\"\n"}, {"core/money.h", ""}},
         {"services/ads.cpp:1"}},
        {"a folder outside every layer is named",
         {{"platform/audio/mixer.cpp", "#include <vector>\n"}},
         {"platform/audio/mixer.cpp:1"}},
    };
    // The order file has a tree of its own, so the trees of the cases hold nothing but their
    // sources. One order serves every case.
    const Tree orderFile(Files{{"layers.txt", kOrder}});
    const LayerOrder order = ReadLayerOrder(orderFile.Root() / "layers.txt");
    for (const Case& c : cases) {
        const Tree tree(c.files);
        const std::vector<std::string> problems = CheckIncludeOrder(tree.Root(), order);
        // The sizes must match before the loop below, which indexes `expected` by the position of
        // the problem. Problems come sorted by file, then by line, so a case must list them in
        // that order.
        ASSERT_EQ(problems.size(), c.expected.size()) << c.what << Lines(problems);
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_TRUE(problems[i].starts_with(c.expected[i] + ": ")) << c.what << ": " << problems[i];
    }
}

TEST(Layers, AProblemSaysWhatRunsAgainstTheOrderAndTheWayOut) {
    // layers.txt lies beside the layered folders and not in one, so the walk does not meet it.
    const Tree tree(Files{{"layers.txt", kOrder},
                     {"services/ad_button.cpp", "#include \"core/scene_lookup.h\"\n"},
                     {"core/scene_lookup.h", ""}});
    const std::vector<std::string> problems = CheckIncludeOrder(tree.Root(), ReadLayerOrder(tree.Root() / "layers.txt"));
    ASSERT_EQ(problems.size(), 1u);
    // Compares the full text, so a change to the wording in CheckIncludeOrder has to be made here
    // too.
    EXPECT_EQ(problems[0],
              "services/ad_button.cpp:1: includes core/scene_lookup.h of core, a layer above services; move the code "
              "down, or reach it through a hook that services owns");
}

TEST(Layers, TheOrderFileGivesOnePlaceALine) {
    // The comment and the blank line take no rank. The third line gives two folders rank 0, loses
    // the slash after "analytics" and is cut at its comment; scene and core follow with 1 and 2.
    const Tree tree(Files{{"layers.txt", "# comment\n\nplatform/store platform/analytics/  # trailing\nplatform/scene\ncore\n"}});
    const LayerOrder order = ReadLayerOrder(tree.Root() / "layers.txt");
    ASSERT_EQ(order.folders.size(), 4u);
    EXPECT_EQ(order.folders[1].path, "platform/analytics");
    EXPECT_EQ(order.folders[1].rank, 0);
    EXPECT_EQ(order.folders[2].rank, 1);
    EXPECT_EQ(order.folders[3].rank, 2);
    ASSERT_NE(order.FolderOf("platform/scene/x.h"), nullptr);
    EXPECT_EQ(order.FolderOf("platform/scene/x.h")->path, "platform/scene");
    // Shares its first letters with "platform" but is another folder, so it belongs to no layer.
    EXPECT_EQ(order.FolderOf("platformer/x.h"), nullptr);
    // Three folders start with "platform", yet it is listed once, at the place where it first
    // appears.
    EXPECT_EQ(order.Tops(), (std::vector<std::string>{"platform", "core"}));
}

}  // namespace
}  // namespace hl::testing
