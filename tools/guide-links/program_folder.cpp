#include "program_folder.h"

namespace guide::links_tool {
namespace {

bool EndsWithSeparator(const std::u16string& text) {
    return !text.empty() && (text.back() == u'\\' || text.back() == u'/');
}

class DocumentView final : public XmlDocument {
public:
    explicit DocumentView(const XmlDocument& document) : document_(document) {}
    std::unique_ptr<XmlNode> RootElement() const override { return document_.RootElement(); }

private:
    const XmlDocument& document_;
};

}  // namespace

ProgramFolder::ProgramFolder(const std::u16string& folder)
    : listing_(CreateFolderListing()),
      text_(EndsWithSeparator(folder) ? folder : folder + listing_->Separator()),
      model_(text_, *listing_) {}

bool JudgedFiles::FileExists(const std::u16string& path) const {
#ifdef _WIN32
    return platform_.FileExists(path);
#else
    const FoundPath found = folder_.LookUp(path);
    return found.kind == FoundPath::Kind::File && platform_.FileExists(found.native);
#endif
}

std::unique_ptr<XmlDocument> JudgedParser::Load(const std::u16string& path) {
#ifdef _WIN32
    return platform_.Load(path);
#else
    const FoundPath found = folder_.LookUp(path);
    return platform_.Load(found.kind == FoundPath::Kind::File ? found.native : path);
#endif
}

std::unique_ptr<XmlDocument> LoadedDocument::Load(const std::u16string&) {
    return std::make_unique<DocumentView>(document_);
}

}  // namespace guide::links_tool
