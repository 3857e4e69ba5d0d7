#pragma once

#include <functional>
#include <optional>
#include <string>

#include "links/link_entry.h"
#include "platform/exception.h"
#include "platform/file_system.h"
#include "platform/xml.h"

namespace guide {

inline constexpr char16_t kLinkTableName[] = u"ident.xml";

// A found entry lacking one of the attributes every found entry must carry.
class EVariantTypeCastError : public Exception {
public:
    EVariantTypeCastError();
};

// Where a node stands in the table. Only entries, the root's grandchildren, are looked up;
// a group (a child of the root) and anything below an entry never are, whatever it carries.
enum class TablePlace { Group, Entry, BelowEntry };

// An element of the table with the attributes the lookup reads, each present or absent.
struct TableNode {
    TablePlace place;
    int line;  // 0 where the parser does not tell
    std::optional<std::u16string> arg;
    std::optional<std::u16string> file;
    std::optional<std::u16string> dir;
    std::optional<std::u16string> find;
};

// Reads the table at path in one pass and visits its nodes in document order: each group,
// then its entries, each entry followed by the elements below it when belowEntries is set;
// no more once visit says Stop. A broken table throws EDOMParseError, also after visits.
void WalkTable(XmlParser& xml, const std::u16string& path, bool belowEntries,
               const std::function<WalkStep(const TableNode&)>& visit);

// The first entry whose "arg" equals the key exactly, or nothing. Only "arg" is read until
// the entry is found; the whole table is read all the same, so that a fault anywhere throws.
std::optional<TableNode> FindTableEntry(XmlParser& xml, const std::u16string& path,
                                        const std::u16string& key);

// The entry's "file", "dir" and "find", read in this order; the first one absent throws
// EVariantTypeCastError.
LinkEntry EntryTexts(const TableNode& entry);

// Looks the key up in ProgramFolder + "ident.xml", read afresh on every call. A missing
// table gives the empty entry; a broken one throws EDOMParseError, a found entry without
// "file", "dir" or "find" throws EVariantTypeCastError.
LinkEntry ReadLinkEntry(const std::u16string& key, const std::u16string& programFolder,
                        const FileSystem& files, XmlParser& xml);

}  // namespace guide
