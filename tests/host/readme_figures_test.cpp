// The figures the README gives that the content decides: the scenes by build index and the showcase
// scenes. A change to the build list that leaves the README behind fails here, naming the figure. (The
// number of commands is checked with the command table in help_test.cpp, the browser download's size
// by the browser test, which measures it.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>


namespace hl {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Readme() { return ReadFile(fs::path(HL_TEST_FIXTURES) / ".." / "README.md"); }

nlohmann::json BuildList() {
    return nlohmann::json::parse(ReadFile(fs::path(HL_CONTENT_DIR) / "build.json"), nullptr, true, /*ignore_comments=*/true);
}

// The text from `start` to the first full stop after it.
std::string Sentence(const std::string& text, const std::string& start) {
    const size_t from = text.find(start);
    if (from == std::string::npos) return "";
    const size_t stop = text.find(". ", from);
    return text.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
}

TEST(ReadmeFigures, TheScenesByBuildIndexAreThoseOfTheBuildList) {
    const std::string list = Sentence(Readme(), "By build index (`content/build.json`):");
    ASSERT_FALSE(list.empty()) << "the README's list of scenes by build index was not found";
    // "0 the start scene, 1 the laboratory, ...": the indices named, in order.
    std::vector<int> named;
    const std::regex index(R"((?:: |, )(\d+) )");
    for (std::sregex_iterator it(list.begin(), list.end(), index), end; it != end; ++it) named.push_back(std::stoi((*it)[1]));
    const size_t scenes = BuildList()["scenes"].size();
    ASSERT_EQ(named.size(), scenes) << "the README names " << named.size() << " scenes by build index, the build list has "
                                    << scenes << ": " << list;
    for (size_t i = 0; i < named.size(); ++i) EXPECT_EQ(named[i], static_cast<int>(i)) << list;
}

TEST(ReadmeFigures, TheShowcaseScenesAreThoseOfTheBuildList) {
    const std::string readme = Readme();
    const size_t section = readme.find("## Showcase scenes");
    ASSERT_NE(section, std::string::npos);
    const std::string intro = readme.substr(section, readme.find("```", section) - section);
    std::set<std::string> named, listed;
    const std::regex name("`(showcase_[a-z0-9_]+)`");
    for (std::sregex_iterator it(intro.begin(), intro.end(), name), end; it != end; ++it) named.insert((*it)[1]);
    const nlohmann::json build = BuildList();
    for (const auto& file : build["showcases"]) listed.insert(fs::path(file.get<std::string>()).stem().string());
    EXPECT_EQ(named, listed) << "the showcase scenes the README names and those of content/build.json differ";
}

}  // namespace
}  // namespace hl
