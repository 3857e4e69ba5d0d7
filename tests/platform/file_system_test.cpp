/*
 * Asks the existence test about real entries in a scratch folder: a regular file counts, directly
 * or through a link, while a folder, a missing name and the empty path do not. Both tests make
 * their entries first and only then ask.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/file_system.h"
#include "test_data.h"

namespace guide {
namespace {

using testing::ScratchFolder;

TEST(FileSystem, OnlyExistingFilesCount) {
    ScratchFolder folder;
    const auto file = folder.Path() / "файл.doc";
    std::ofstream(file) << "x";
    std::filesystem::create_directory(folder.Path() / "папка");
    const auto files = CreateFileSystem();
    EXPECT_TRUE(files->FileExists(file.u16string()));
    EXPECT_FALSE(files->FileExists((folder.Path() / "папка").u16string()));
    EXPECT_FALSE(files->FileExists((folder.Path() / "нет.doc").u16string()));
    EXPECT_FALSE(files->FileExists(u""));
}

TEST(FileSystem, SymbolicLinksAreFollowed) {
    ScratchFolder folder;
    std::ofstream(folder.Path() / "target.doc") << "x";
    std::filesystem::create_directory(folder.Path() / "dir");
    std::error_code failed;
    // This call reports failure in a code, so a system that forbids links skips the test; the
    // later link calls would throw.
    std::filesystem::create_symlink(folder.Path() / "target.doc", folder.Path() / "to-file", failed);
    if (failed) GTEST_SKIP() << "symbolic links cannot be made here: " << failed.message();
    std::filesystem::create_directory_symlink(folder.Path() / "dir", folder.Path() / "to-dir");
    // A link can be made without its target, so this one exists while gone.doc does not.
    std::filesystem::create_symlink(folder.Path() / "gone.doc", folder.Path() / "dangling");
    const auto files = CreateFileSystem();
    EXPECT_TRUE(files->FileExists((folder.Path() / "to-file").u16string()));
    EXPECT_FALSE(files->FileExists((folder.Path() / "to-dir").u16string()));
    EXPECT_FALSE(files->FileExists((folder.Path() / "dangling").u16string()));
}

}  // namespace
}  // namespace guide
