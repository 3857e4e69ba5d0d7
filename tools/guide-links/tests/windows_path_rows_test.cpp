#include <gtest/gtest.h>

#include "commands.h"
#include "fixtures.h"
#include "platform/text.h"
#include "platform_fixture.h"

namespace guide::links_tool {
namespace {

using testing::FixtureFolder;

struct Row {
    const char16_t* key;
    bool missing;  // the program shows its missing-file message
};

// The fixture "paths" holds docs\manual.doc and manual.doc; each key's entry names
// manual.doc through a dir or file text Windows reads its own way. Whether the program
// shows its missing-file message was seen with guide-links.exe under Wine, where the
// decision's file test is the platform's own; natively it is the path model, which must agree.
constexpr Row kRows[] = {
    {u"blank-after", true},         // "docs ": a trailing blank stays in a name mid-path
    {u"dot-after", false},          // "docs.": one trailing dot goes before a separator
    {u"two-dots-after", true},      // "docs..": only one of them
    {u"three-dots-after", true},    // "docs..."
    {u"three-dots", true},          // "...": a name, not the program folder
    {u"blank-before", true},        // " docs"
    {u"dot-name", false},           // "docs\."
    {u"blank-dot-name", true},      // "docs \.": the last name is ".", so "docs " keeps its blank
    {u"doubled-backslash", false},  // "docs\\"
    {u"letter-case", false},        // "DOCS", "MANUAL.DOC"
    {u"end-dots-blanks", false},    // "manual.doc. . ": dropped at the end of the whole path
    {u"end-separator", true},       // "manual.doc\": a file is no folder
    {u"dots-up", false},            // "...\..\docs"
};

TEST(WindowsPathRows, CheckReportsAnErrorExactlyWhenTheProgramSaysTheFileIsMissing) {
    testing::RealPlatform platform;
    const ProgramFolder folder(FixtureFolder("paths"));
    const CheckReport report = CheckFolder(folder, platform.Get());
    for (const Row& row : kRows) {
        SCOPED_TRACE(Utf16ToUtf8(row.key));
        const ResolveReport resolved = ResolveKey(folder, row.key, platform.Get());
        const auto* decision = std::get_if<LinkDecision>(&resolved.outcomes.exec);
        ASSERT_TRUE(decision);
        EXPECT_EQ(std::holds_alternative<MissingFileMessage>(*decision), row.missing)
            << Utf16ToUtf8(DescribeOutcome(resolved.outcomes.exec));
        // "open" has the same folder explored: whether that fails is another finding.
        int execErrors = 0;
        for (const Finding& finding : report.findings)
            if (finding.key == row.key && finding.severity == Severity::Error &&
                finding.kind != "missing-folder")
                ++execErrors;
        EXPECT_EQ(execErrors, row.missing ? 1 : 0);
    }
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kSomethingFails);
}

TEST(WindowsPathRows, SaysWhichNameIsMissing) {
    testing::RealPlatform platform;
    const ProgramFolder folder(FixtureFolder("paths"));
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"blank-after", u"no \"docs \" in the program folder"},
        {u"three-dots", u"no \"...\" in the program folder"},
        {u"blank-dot-name", u"no \"docs \" in the program folder"},
    };
    for (const auto& [key, why] : cases) {
        const ResolveReport resolved = ResolveKey(folder, key, platform.Get());
        ASSERT_FALSE(resolved.findings.empty()) << Utf16ToUtf8(key);
        EXPECT_NE(resolved.findings[0].text.find(why), std::u16string::npos)
            << Utf16ToUtf8(resolved.findings[0].text);
    }
}

}  // namespace
}  // namespace guide::links_tool
