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

// A node of the table with the attributes the lookup reads, each present or absent.
struct TableNode {
    TablePlace place;
    int line;  // 0 where the parser does not tell
    std::optional<std::u16string> arg;
    std::optional<std::u16string> file;
    std::optional<std::u16string> dir;
    std::optional<std::u16string> find;
};

enum class WalkStep { Next, Stop };

// Visits the table's nodes in document order: each group, then its entries, each entry
// followed by the nodes below it when belowEntries is set. Ends early when visit says Stop.
void WalkTable(const XmlNode& root, bool belowEntries,
               const std::function<WalkStep(const TableNode&)>& visit);

// The first entry whose "arg" equals the key exactly, or nothing.
std::optional<TableNode> FindTableEntry(const XmlNode& root, const std::u16string& key);

// The entry's "file", "dir" and "find", read in this order; the first one absent throws
// EVariantTypeCastError.
LinkEntry EntryTexts(const TableNode& entry);

// Looks the key up in ProgramFolder + "ident.xml", read afresh on every call. A missing
// table gives the empty entry; a broken one throws EDOMParseError, a found entry without
// "file", "dir" or "find" throws EVariantTypeCastError.
LinkEntry ReadLinkEntry(const std::u16string& key, const std::u16string& programFolder,
                        const FileSystem& files, XmlParser& xml);

}  // namespace guide
