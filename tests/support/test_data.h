#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace guide::testing {

// The fixtures folder, from GUIDE_TEST_DATA (set by CTest), in the platform's own path form.
inline std::filesystem::path TestData() {
    const char* folder = std::getenv("GUIDE_TEST_DATA");
    if (!folder) throw std::runtime_error("GUIDE_TEST_DATA is not set");
    return std::filesystem::path(folder);
}

// A folder as the program addresses its own: ending with a separator, joined by concatenation.
inline std::u16string ProgramFolderText(const std::filesystem::path& folder) {
    return (folder / "").make_preferred().u16string();
}

// A fresh, empty folder that is removed with its content when the test ends.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("guide-") + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace guide::testing
