#include <gtest/gtest.h>

#include "fakes.h"
#include "links/link_actions.h"
#include "links/link_table.h"

namespace guide {
namespace {

using testing::Element;
using testing::FakePlatform;
using testing::Log;
using testing::U8;

constexpr char16_t kTable[] = u"C:\\Guide\\ident.xml";

class RecordingSearch final : public DocumentSearch {
public:
    explicit RecordingSearch(Log& log) : log_(log) {}
    void SearchInWordDocument(const std::u16string& path, const std::u16string& text) override {
        log_.push_back("search " + U8(path) + " for " + U8(text));
    }

private:
    Log& log_;
};

class LinkActions : public ::testing::Test {
protected:
    LinkActions() { platform.files.files.insert(kTable); }

    // Makes the table hold one entry under the key "k".
    void Link(std::u16string file, std::u16string dir, std::u16string find) {
        platform.xml.documents[kTable] = Element(
            {}, {Element({}, {Element({{u"arg", u"k"}, {u"file", file}, {u"dir", dir}, {u"find", find}})})});
    }

    Log Exec(const std::u16string& key = u"k") {
        platform.log.clear();
        ExecLink(context, key);
        return platform.log;
    }

    Log Open(const std::u16string& key = u"k") {
        platform.log.clear();
        OpenLinkFolder(context, key);
        return platform.log;
    }

    FakePlatform platform;
    RecordingSearch search{platform.log};
    LinkContext context{platform.services, testing::kMainWindow, search};
};

TEST(IsWebAddress, SchemeDecides) {
    const std::pair<std::u16string, bool> cases[] = {
        {u"http://example.org/a", true},
        {u"https://example.org/a", true},
        {u"http:", true},                          // the bare scheme still counts
        {u"HTTPS://example.org", true},            // scheme letters in any case
        {u"hTtP://example.org:8080/x?y=1:2", true},  // ports and later colons are fine
        {u" http://example.org", false},           // a blank in front
        {u"ftp://example.org", false},
        {u"httpx://example.org", false},
        {u"http", false},
        {u"htt:", false},
        {u"", false},
        {u"docs\\http:", false},
    };
    for (const auto& [file, expected] : cases) EXPECT_EQ(IsWebAddress(file), expected) << U8(file);
}

TEST(LinkPaths, JoinedByPlainConcatenation) {
    const std::u16string folder = u"C:\\Guide\\";
    EXPECT_EQ(DocumentPath(folder, {u"a.doc", u"docs", u""}), u"C:\\Guide\\docs\\a.doc");
    EXPECT_EQ(DocumentPath(folder, {u"a.doc", u"", u""}), u"C:\\Guide\\\\a.doc");
    EXPECT_EQ(DocumentPath(folder, {u"a.doc", u"docs\\", u""}), u"C:\\Guide\\docs\\\\a.doc");
    EXPECT_EQ(DocumentPath(folder, {u"D:\\a.doc", u"", u""}), u"C:\\Guide\\\\D:\\a.doc");
    EXPECT_EQ(FolderPath(folder, {u"", u"docs", u""}), u"C:\\Guide\\docs");
    EXPECT_EQ(FolderPath(folder, {u"", u"", u""}), u"C:\\Guide\\");
}

struct ExecCase {
    const char* why;
    std::u16string file, dir, find;
    bool fileExists;
    Log effects;
};

TEST_F(LinkActions, ExecDecisionTable) {
    const ExecCase cases[] = {
        {"web address, dir and find ignored", u"https://example.org/a:b", u"docs", u"text", false,
         {"shell open https://example.org/a:b params=<none> dir=<none> show=1 owner=main"}},
        {"bare scheme", u"http:", u"", u"", false,
         {"shell open http: params=<none> dir=<none> show=1 owner=main"}},
        {"search without existence test", u"a.doc", u"docs", u"Раздел 2", false,
         {"search C:\\Guide\\docs\\a.doc for Раздел 2"}},
        {"no web address: search on the built path", u"ftp://host/a.doc", u"", u"x", false,
         {"search C:\\Guide\\\\ftp://host/a.doc for x"}},
        {"existing file opens in its folder", u"a.doc", u"docs", u"", true,
         {"shell open C:\\Guide\\docs\\a.doc params=<none> dir=C:\\Guide\\docs show=1 owner=main"}},
        {"existing file, empty dir: program folder", u"a.doc", u"", u"", true,
         {"shell open C:\\Guide\\\\a.doc params=<none> dir=C:\\Guide\\ show=1 owner=main"}},
        {"missing file", u"a.doc", u"docs", u"", false,
         {"box: Метка \"k\" указывает на несуществующий файл или папку: C:\\Guide\\docs\\a.doc"}},
        {"missing file, empty dir shows the doubled backslash", u"a.doc", u"", u"", false,
         {"box: Метка \"k\" указывает на несуществующий файл или папку: C:\\Guide\\\\a.doc"}},
        {"drive letter is appended and names nothing", u"D:\\a.doc", u"", u"", false,
         {"box: Метка \"k\" указывает на несуществующий файл или папку: C:\\Guide\\\\D:\\a.doc"}},
        {"folder link, whether or not it exists", u"", u"docs", u"text", false,
         {"shell explore C:\\Guide\\docs params=<none> dir=<none> show=1 owner=main"}},
        {"blanks are a file text", u" ", u"", u"", false,
         {"box: Метка \"k\" указывает на несуществующий файл или папку: C:\\Guide\\\\ "}},
        {"only a find text", u"", u"", u"text", false, {}},
        {"all empty", u"", u"", u"", false, {}},
    };
    for (const auto& c : cases) {
        Link(c.file, c.dir, c.find);
        platform.files.files = {kTable};
        if (c.fileExists) platform.files.files.insert(DocumentPath(u"C:\\Guide\\", {c.file, c.dir, c.find}));
        EXPECT_EQ(Exec(), c.effects) << c.why;
    }
}

TEST_F(LinkActions, MessageNamesTheArgumentWithItsBlanks) {
    platform.xml.documents[kTable] = Element(
        {}, {Element({}, {Element({{u"arg", u" Ключ "}, {u"file", u"a.doc"}, {u"dir", u""}, {u"find", u""}})})});
    EXPECT_EQ(Exec(u" Ключ "),
              Log{"box: Метка \" Ключ \" указывает на несуществующий файл или папку: C:\\Guide\\\\a.doc"});
}

TEST_F(LinkActions, OpenShowsOnlyTheFolder) {
    Link(u"https://example.org", u"docs", u"text");
    EXPECT_EQ(Open(), Log{"shell explore C:\\Guide\\docs params=<none> dir=<none> show=1 owner=main"});
    Link(u"a.doc", u"", u"text");
    EXPECT_EQ(Open(), Log{});
}

TEST_F(LinkActions, UnknownKeyOrMissingTableDoesNothing) {
    Link(u"a.doc", u"docs", u"");
    EXPECT_EQ(Exec(u"other"), Log{});
    EXPECT_EQ(Open(u"other"), Log{});
    platform.files.files.clear();
    EXPECT_EQ(Exec(), Log{});
    EXPECT_EQ(Open(), Log{});
    EXPECT_EQ(platform.xml.loads, 2) << "a missing table is never loaded";
}

TEST_F(LinkActions, LookupFailureEndsTheActionBeforeAnyStep) {
    platform.xml.documents[kTable] =
        Element({}, {Element({}, {Element({{u"arg", u"k"}, {u"file", u"a.doc"}, {u"find", u""}})})});
    EXPECT_THROW(Exec(), EVariantTypeCastError);
    EXPECT_TRUE(platform.log.empty());
    platform.xml.failure = EDOMParseError(u"broken", 1, u"<");
    EXPECT_THROW(Open(), EDOMParseError);
    EXPECT_TRUE(platform.log.empty());
}

TEST_F(LinkActions, TableIsReleasedAfterEveryLookup) {
    Link(u"a.doc", u"docs", u"");
    Exec();
    EXPECT_EQ(platform.xml.liveDocuments, 0);
    platform.xml.documents[kTable] = Element({}, {Element({}, {Element({{u"arg", u"k"}})})});
    EXPECT_THROW(Exec(), EVariantTypeCastError);
    EXPECT_EQ(platform.xml.liveDocuments, 0);
}

}  // namespace
}  // namespace guide
