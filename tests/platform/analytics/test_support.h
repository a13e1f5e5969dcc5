/*
 * Shared helpers for these tests: a folder per test, file readers, a capture of the developer log
 * and a wait for worker posts. TempDir and LogCapture do their work in constructor and destructor,
 * so their scope decides how long the folder or the capture lasts.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analytics/dev_log.h"
#include "platform/analytics/game_thread_queue.h"

namespace hl::testing_support {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // The folder is named after the running test, so this can only be built while a test runs.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("hl-analytics-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name) {
            // Names of parameterised tests contain slashes, which would turn into nested folders.
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        // The name is the same on each run, so files left by a run that crashed are cleared first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // Passing an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    // A missing file gives no lines, just like an empty one, so tests can call this before the
    // first flush.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Collects the analytics developer log while alive.
class LogCapture {
public:
    LogCapture() {
        // The handler holds this object's address, so the destructor has to remove it before
        // lines_ is gone.
        SetAnalyticsDevLogHandler([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~LogCapture() { SetAnalyticsDevLogHandler(nullptr); }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// Waits (without judging how long it took) until a worker has handed something back.
inline bool WaitForPost(const GameThreadQueue& queue) {
    // Gives up after 10000 sleeps of at least 1 ms, about ten seconds, so a lost post fails the
    // test and does not hang it.
    for (int i = 0; i < 10000 && queue.PendingCount() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return queue.PendingCount() > 0;
}

}  // namespace hl::testing_support
