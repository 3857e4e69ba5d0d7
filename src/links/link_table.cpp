#include "links/link_table.h"

#include <optional>

namespace guide {
namespace {

std::u16string RequiredAttribute(const XmlNode& entry, std::u16string_view name) {
    auto value = entry.Attribute(name);
    if (!value) throw EVariantTypeCastError();
    return std::move(*value);
}

// Entries are the root's grandchildren; the first whose "arg" equals the key decides.
std::optional<LinkEntry> FindEntry(const XmlNode& root, const std::u16string& key) {
    for (const auto& group : root.ChildNodes()) {
        for (const auto& entry : group->ChildNodes()) {
            if (entry->Attribute(u"arg") != key) continue;
            LinkEntry found;
            found.file = RequiredAttribute(*entry, u"file");
            found.dir = RequiredAttribute(*entry, u"dir");
            found.find = RequiredAttribute(*entry, u"find");
            return found;
        }
    }
    return std::nullopt;
}

}  // namespace

EVariantTypeCastError::EVariantTypeCastError()
    : Exception(u"Could not convert variant of type (Null) into type (OleStr)") {}

LinkEntry ReadLinkEntry(const std::u16string& key, const std::u16string& programFolder,
                        const FileSystem& files, XmlParser& xml) {
    const std::u16string path = programFolder + kLinkTableName;
    if (!files.FileExists(path)) return {};
    const auto document = xml.Load(path);
    const auto root = document->RootElement();
    return FindEntry(*root, key).value_or(LinkEntry{});
}

}  // namespace guide
