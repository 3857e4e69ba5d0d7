/*
 * Checks on the broken table how WalkTable orders and places the nodes, and which node
 * FindTableEntry picks for a key. KeysByPlace turns a walk into a list of short strings, so one
 * comparison covers the order, place and key of each node.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "links/link_table.h"
#include "platform/text.h"
#include "program_folder.h"

namespace guide::links_tool {
namespace {

using testing::FixtureFolder;

std::u16string BrokenTable() { return ProgramFolder(FixtureFolder("broken")).Text() + kLinkTableName; }

// The program's own walk over the table, on the table the checks are tested with.
std::vector<std::string> KeysByPlace(bool belowEntries) {
    std::vector<std::string> seen;
    WalkTable(*CreateXmlParser(), BrokenTable(), belowEntries, [&](const TableNode& node) {
        const char* place = node.place == TablePlace::Group   ? "group "
                            : node.place == TablePlace::Entry ? "entry "
                                                              : "below ";
        seen.push_back(place + (node.arg ? Utf16ToUtf8(*node.arg) : "-"));
        // Asking for the next node each time lets the walk run through the whole table.
        return WalkStep::Next;
    });
    return seen;
}

TEST(WalkTable, VisitsGroupsEntriesAndWhatLiesBelowInDocumentOrder) {
    // "manual" occurs three times, twice as an entry and once below one, which gives the lookup
    // test below something to choose between.
    const std::vector<std::string> all = {
        "group lost",       "group -",          "entry manual",     "entry nodoc",
        "entry nodir",      "entry manual",     "entry drive",      "entry nofolder",
        "entry folderfile", "entry search",     "entry web",        "entry blank",
        "entry empty",      "entry -",          "entry deep",       "below manual",
        "below below"};
    EXPECT_EQ(KeysByPlace(true), all);
    std::vector<std::string> entriesOnly = all;
    // Without the nodes below entries, the walk must give the same list in the same order. Groups
    // stay in it, despite the variable's name.
    std::erase_if(entriesOnly, [](const std::string& s) { return s.starts_with("below"); });
    EXPECT_EQ(KeysByPlace(false), entriesOnly);
}

TEST(FindTableEntry, GivesTheFirstEntryOnlyAndNeverAGroup) {
    const auto xml = CreateXmlParser();
    const auto manual = FindTableEntry(*xml, BrokenTable(), u"manual");
    ASSERT_TRUE(manual);
    EXPECT_EQ(manual->file, u"manual.doc");
    // "lost" sits on a group and "below" sits beneath an entry, so the lookup must pass over both
    // although the keys are in the table.
    EXPECT_FALSE(FindTableEntry(*xml, BrokenTable(), u"lost"));
    EXPECT_FALSE(FindTableEntry(*xml, BrokenTable(), u"below"));
    const auto nodir = FindTableEntry(*xml, BrokenTable(), u"nodir");
    ASSERT_TRUE(nodir);
    // The lookup accepts an entry without "dir" and leaves the field empty; the conversion error
    // comes only when the texts are made from it.
    EXPECT_FALSE(nodir->dir);
    EXPECT_THROW(EntryTexts(*nodir), EVariantTypeCastError);
}

}  // namespace
}  // namespace guide::links_tool
