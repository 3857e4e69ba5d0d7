// The Windows reader on files made by the test: a device is never read, and a table another
// program holds open for writing, or locked against writes, is still read.

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "links/link_table.h"
#include "platform/win32/owners.h"
#include "test_data.h"

namespace guide {
namespace {

using testing::ScratchFolder;

TEST(WindowsTableFile, DeviceIsRefusedUnread) {
    const auto xml = CreateXmlParser();
    try {
        FindTableEntry(*xml, u"\\\\.\\NUL", u"k");
        ADD_FAILURE() << "read a device";
    } catch (const EDOMParseError& e) {
        EXPECT_EQ(e.Reason(), kCannotOpenFile);
    }
}

TEST(WindowsTableFile, TableHeldByAnEditorIsStillRead) {
    ScratchFolder folder;
    const auto path = folder.Path() / "ident.xml";
    std::ofstream(path, std::ios::binary) << "<t><g><e arg=\"k\" file=\"k.doc\" dir=\"d\" find=\"f\"/></g></t>";
    // Open for writing, sharing reads only, as an editor may keep it.
    const win32::UniqueHandle editor(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                 FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(editor.Valid());
    const auto xml = CreateXmlParser();
    const auto read = [&] {
        const auto entry = FindTableEntry(*xml, path.u16string(), u"k");
        return entry ? entry->file : std::nullopt;
    };
    EXPECT_EQ(read(), u"k.doc") << "held open for writing";

    // A shared lock over the whole file stops writes, not reads.
    OVERLAPPED whole{};
    ASSERT_TRUE(LockFileEx(editor.Get(), LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole));
    EXPECT_EQ(read(), u"k.doc") << "locked against writes";
    UnlockFileEx(editor.Get(), 0, MAXDWORD, MAXDWORD, &whole);
}

}  // namespace
}  // namespace guide
