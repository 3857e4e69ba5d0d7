#include "program_folder.h"

namespace guide::links_tool {
namespace {

bool EndsWithSeparator(const std::u16string& text) {
    return !text.empty() && (text.back() == u'\\' || text.back() == u'/');
}

#ifdef _WIN32
constexpr char16_t kSeparator = u'\\';
#else
constexpr char16_t kSeparator = u'/';
#endif

class DocumentView final : public XmlDocument {
public:
    explicit DocumentView(const XmlDocument& document) : document_(document) {}
    std::unique_ptr<XmlNode> RootElement() const override { return document_.RootElement(); }

private:
    const XmlDocument& document_;
};

}  // namespace

ProgramFolder::ProgramFolder(const std::u16string& folder)
    : text_(EndsWithSeparator(folder) ? folder : folder + kSeparator), host_(HostPath(folder)) {}

std::u16string ProgramFolder::Below(const std::u16string& programPath) const {
    if (programPath.compare(0, text_.size(), text_) != 0) return programPath;
    return programPath.substr(text_.size());
}

PathLookup ProgramFolder::LookUp(const std::u16string& programPath) const {
    return LookUpBelow(host_, Below(programPath));
}

bool JudgedFiles::FileExists(const std::u16string& path) const {
#ifdef _WIN32
    return platform_.FileExists(path);
#else
    const PathLookup found = folder_.LookUp(path);
    return found.kind == PathLookup::Kind::File && platform_.FileExists(HostPathText(found.host));
#endif
}

std::unique_ptr<XmlDocument> JudgedParser::Load(const std::u16string& path) {
#ifdef _WIN32
    return platform_.Load(path);
#else
    const PathLookup found = folder_.LookUp(path);
    return platform_.Load(found.kind == PathLookup::Kind::File ? HostPathText(found.host) : path);
#endif
}

std::unique_ptr<XmlDocument> LoadedDocument::Load(const std::u16string&) {
    return std::make_unique<DocumentView>(document_);
}

}  // namespace guide::links_tool
