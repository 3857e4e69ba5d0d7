/*
 * Finds an element of an XML table by its key and turns it into a LinkEntry. ReadLinkEntry checks
 * that the table exists, FindTableEntry picks the match, and EntryTexts demands its three texts.
 * WalkTable instead shows the table's nodes to a visitor; both passes build their nodes through
 * ReadNode.
 */
#include "links/link_table.h"

namespace guide {
namespace {

TableNode ReadNode(const XmlElement& element, TablePlace place) {
    return {place,
            element.Line(),
            element.Attribute(u"arg"),
            element.Attribute(u"file"),
            element.Attribute(u"dir"),
            element.Attribute(u"find")};
}

// The root is depth 0, its children the groups, theirs the entries.
constexpr int kGroupDepth = 1;
constexpr int kEntryDepth = 2;

// Depth 3 and deeper give BelowEntry, but so would the root's depth 0, so the caller must filter
// the root out first.
TablePlace PlaceAt(int depth) {
    return depth == kGroupDepth   ? TablePlace::Group
           : depth == kEntryDepth ? TablePlace::Entry
                                  : TablePlace::BelowEntry;
}

// Only an absent attribute throws; one that is present but empty passes as an empty text.
std::u16string Required(const std::optional<std::u16string>& value) {
    if (!value) throw EVariantTypeCastError();
    return *value;
}

}  // namespace

EVariantTypeCastError::EVariantTypeCastError()
    : Exception(u"Could not convert variant of type (Null) into type (OleStr)") {}

void WalkTable(XmlParser& xml, const std::u16string& path, bool belowEntries,
               const std::function<WalkStep(const TableNode&)>& visit) {
    xml.Read(path, [&](const XmlElement& element) {
        const int depth = element.Depth();
        // Next rather than Stop for a skipped element, since groups and entries after it must
        // still be visited.
        if (depth < kGroupDepth || (depth > kEntryDepth && !belowEntries)) return WalkStep::Next;
        return visit(ReadNode(element, PlaceAt(depth)));
    });
}

std::optional<TableNode> FindTableEntry(XmlParser& xml, const std::u16string& path,
                                        const std::u16string& key) {
    std::optional<TableNode> found;
    xml.Read(path, [&](const XmlElement& element) {
        if (element.Depth() != kEntryDepth || !element.AttributeEquals(u"arg", key))
            return WalkStep::Next;
        found = ReadNode(element, TablePlace::Entry);
        // Stop keeps a later entry with the same key from replacing this one.
        return WalkStep::Stop;
    });
    return found;
}

LinkEntry EntryTexts(const TableNode& entry) {
    LinkEntry texts;
    texts.file = Required(entry.file);
    texts.dir = Required(entry.dir);
    texts.find = Required(entry.find);
    return texts;
}

LinkEntry ReadLinkEntry(const std::u16string& key, const std::u16string& programFolder,
                        const FileSystem& files, XmlParser& xml) {
    const std::u16string path = programFolder + kLinkTableName;
    if (!files.FileExists(path)) return {};
    const auto entry = FindTableEntry(xml, path, key);
    return entry ? EntryTexts(*entry) : LinkEntry{};
}

}  // namespace guide
