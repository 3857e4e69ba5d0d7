#include "program_folder.h"

namespace guide::links_tool {
namespace {

bool EndsWithSeparator(const std::u16string& text) {
    return !text.empty() && (text.back() == u'\\' || text.back() == u'/');
}

// A table node as the element it was read from: its depth from its place, its attributes
// those the walk read.
class ReplayedElement final : public XmlElement {
public:
    explicit ReplayedElement(const TableNode& node) : node_(node) {}

    int Depth() const override {
        return node_.place == TablePlace::Group ? 1 : node_.place == TablePlace::Entry ? 2 : 3;
    }
    int Line() const override { return node_.line; }

    std::optional<std::u16string> Attribute(std::u16string_view name) const override {
        if (name == u"arg") return node_.arg;
        if (name == u"file") return node_.file;
        if (name == u"dir") return node_.dir;
        if (name == u"find") return node_.find;
        return std::nullopt;
    }

    bool AttributeEquals(std::u16string_view name, std::u16string_view value) const override {
        return Attribute(name) == value;
    }

private:
    const TableNode& node_;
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

void JudgedParser::Read(const std::u16string& path,
                        const std::function<WalkStep(const XmlElement&)>& visit) {
#ifdef _WIN32
    platform_.Read(path, visit);
#else
    const FoundPath found = folder_.LookUp(path);
    platform_.Read(found.kind == FoundPath::Kind::File ? found.native : path, visit);
#endif
}

void LoadedDocument::Read(const std::u16string&,
                          const std::function<WalkStep(const XmlElement&)>& visit) {
    for (const auto& node : nodes_)
        if (visit(ReplayedElement(node)) == WalkStep::Stop) return;
}

}  // namespace guide::links_tool
