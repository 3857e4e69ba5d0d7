// What the Linux edition finds on disk: the documents its links name, judged as Windows
// would, and its movie player.

#include <gtest/gtest.h>

#include <fstream>

#include "app/MainUnit.h"
#include "platform/gtk/native_paths.h"
#include "platform/gtk/player_files.h"
#include "platform/text.h"
#include "test_data.h"

namespace guide::gtk {
namespace {

using testing::ScratchFolder;

// A link's document is opened only when it is a file: a folder of that name is none.
TEST(NativePaths, ADocumentIsAFileNeverAFolder) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "Docs" / "Chapter");
    std::ofstream(folder.Path() / "Docs" / "readme.TXT") << "x";
    const NativePaths paths(ProgramFolderText(folder.Path()));
    const auto files = CreateFileSystem(paths);
    const std::u16string program = ProgramFolderText(folder.Path());
    const std::pair<const char16_t*, bool> cases[] = {
        {u"docs/README.txt", true},
        {u"docs\\readme.txt", true},
        {u"docs/chapter", false},
        {u"docs/chapter/", false},
        {u"docs", false},
        {u"docs/absent.txt", false},
    };
    for (const auto& [relative, isFile] : cases) {
        EXPECT_EQ(files->FileExists(program + relative), isFile) << Utf16ToUtf8(relative);
        EXPECT_EQ(paths.FindFile(program + relative).has_value(), isFile);
    }
    EXPECT_EQ(paths.Find(program + u"docs/chapter"), folder.Path() / "Docs" / "Chapter");
}

// The folder given on the command line is the one every message and shell call names: whole,
// without "." or "..", and ending with a separator.
TEST(NativePaths, TheProgramFolderIsNamedPlainly) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.Path() / "Docs");
    const std::u16string plain = Utf8ToUtf16(folder.Path().lexically_normal().string() + "/");
    EXPECT_EQ(ProgramFolderText(folder.Path()), plain);
    EXPECT_EQ(ProgramFolderText(folder.Path() / "Docs" / ".." / "."), plain);
}

// The player is there when its entry script is: a folder without it is no player.
TEST(PlayerFiles, APlayerFolderWithoutItsScriptIsNoPlayer) {
    ScratchFolder folder;
    const auto player = folder.Path() / "ruffle";
    EXPECT_FALSE(IsPlayerInstalled(player));
    std::filesystem::create_directory(player);
    std::ofstream(player / "core.wasm") << "x";
    EXPECT_FALSE(IsPlayerInstalled(player));
    std::filesystem::create_directory(player / "ruffle.js");
    EXPECT_FALSE(IsPlayerInstalled(player));
    std::filesystem::remove(player / "ruffle.js");
    std::ofstream(player / "ruffle.js") << "x";
    EXPECT_TRUE(IsPlayerInstalled(player));
    EXPECT_TRUE(CreatePlayerRegistry(player)->OpenClassesRootKey(kFlashClassKey, 0x20019));
    std::filesystem::remove(player / "ruffle.js");
    EXPECT_FALSE(CreatePlayerRegistry(player)->OpenClassesRootKey(kFlashClassKey, 0x20019));
}

}  // namespace
}  // namespace guide::gtk
