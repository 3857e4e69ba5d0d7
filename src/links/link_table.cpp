#include "links/link_table.h"

namespace guide {
namespace {

TableNode ReadNode(const XmlNode& node, TablePlace place) {
    return {place,
            node.Line(),
            node.Attribute(u"arg"),
            node.Attribute(u"file"),
            node.Attribute(u"dir"),
            node.Attribute(u"find")};
}

std::u16string Required(const std::optional<std::u16string>& value) {
    if (!value) throw EVariantTypeCastError();
    return *value;
}

// Everything below an entry, depth first; false once visit has said Stop.
bool WalkBelow(const XmlNode& node, const std::function<WalkStep(const TableNode&)>& visit) {
    for (const auto& child : node.ChildNodes()) {
        if (visit(ReadNode(*child, TablePlace::BelowEntry)) == WalkStep::Stop) return false;
        if (!WalkBelow(*child, visit)) return false;
    }
    return true;
}

}  // namespace

EVariantTypeCastError::EVariantTypeCastError()
    : Exception(u"Could not convert variant of type (Null) into type (OleStr)") {}

void WalkTable(const XmlNode& root, bool belowEntries,
               const std::function<WalkStep(const TableNode&)>& visit) {
    for (const auto& group : root.ChildNodes()) {
        if (visit(ReadNode(*group, TablePlace::Group)) == WalkStep::Stop) return;
        for (const auto& entry : group->ChildNodes()) {
            if (visit(ReadNode(*entry, TablePlace::Entry)) == WalkStep::Stop) return;
            if (belowEntries && !WalkBelow(*entry, visit)) return;
        }
    }
}

std::optional<TableNode> FindTableEntry(const XmlNode& root, const std::u16string& key) {
    std::optional<TableNode> found;
    WalkTable(root, false, [&](const TableNode& node) {
        if (node.place != TablePlace::Entry || node.arg != key) return WalkStep::Next;
        found = node;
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
    const auto document = xml.Load(path);
    const auto root = document->RootElement();
    const auto entry = FindTableEntry(*root, key);
    return entry ? EntryTexts(*entry) : LinkEntry{};
}

}  // namespace guide
