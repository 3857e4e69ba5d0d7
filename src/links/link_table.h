#pragma once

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

// Looks the key up in ProgramFolder + "ident.xml", read afresh on every call. A missing
// table gives the empty entry; a broken one throws EDOMParseError, a found entry without
// "file", "dir" or "find" throws EVariantTypeCastError.
LinkEntry ReadLinkEntry(const std::u16string& key, const std::u16string& programFolder,
                        const FileSystem& files, XmlParser& xml);

}  // namespace guide
