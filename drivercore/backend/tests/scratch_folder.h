// A test's own scratch folder under the system's temporary folder: made empty before each test and
// removed with everything in it after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace backend::testing_support {

class ScratchFolderTest : public ::testing::Test {
protected:
    // The folder is "<temp>/<prefix><process id>", so that test programs running at once never share one.
    explicit ScratchFolderTest(const std::string& prefix)
        : work_(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {}
    void SetUp() override {
        std::filesystem::remove_all(work_);
        std::filesystem::create_directories(work_);
    }
    void TearDown() override { std::filesystem::remove_all(work_); }

    std::string work_;
};

} // namespace backend::testing_support
