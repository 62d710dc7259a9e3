/*
 * Points the process-wide data folder and platform bridge at a test's own ones and lets the test
 * drive the engine frame by frame. TearDown undoes what SetUp did, so a derived fixture that
 * overrides them has to call both. Answers arrive on frames, which is why Await steps the engine
 * instead of blocking.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/storage/DataFolder.h"
#include "sdk/common/Task.h"

// A frame loop for answers to arrive on, a data folder of its own, and a fake device clock.
class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = engine::DataFolder::Path();
        // The process id and the test name keep parallel runs out of each other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("eggfield-sdk-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine::DataFolder::SetPath(folder.string());
        engine::PlatformBridge::SetCurrent(&platform);
    }
    void TearDown() override {
        // The bridge is a member of the fixture, so the global pointer to it has to go before the
        // fixture does.
        engine::PlatformBridge::SetCurrent(nullptr);
        engine::DataFolder::SetPath(previousFolder_);
        std::filesystem::remove_all(folder);
    }

    void Frames(int n = 1) { engine.RunFrames(n); }
    void Seconds(double s) { engine.RunSeconds(s); }
    // Runs frames until the task completes (a few at most).
    template <class T>
    sdk::Task<T> Await(sdk::Task<T> t) {
        // After 10 frames an open task fails the check but is still returned, as EXPECT does not
        // end the test.
        for (int i = 0; i < 10 && !t.IsCompleted(); ++i) Frames(1);
        EXPECT_TRUE(t.IsCompleted());
        return t;
    }

    std::string File(const std::string& name) const { return (folder / name).string(); }
    void WriteFile(const std::string& name, const std::string& text) const { std::ofstream(File(name)) << text; }
    // A missing file and an empty one both read as an empty string.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(File(name));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A final newline adds no empty last line: "a\nb\n" gives two lines.
    std::vector<std::string> Lines(const std::string& name) const {
        std::vector<std::string> out;
        std::ifstream in(File(name));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    engine::Engine engine;
    engine::FakePlatformBridge platform;
    std::filesystem::path folder;

private:
    std::string previousFolder_;
};
