#pragma once

#include <memory>
#include <string>

#include <vector>

#include "links/link_table.h"
#include "platform/file_system.h"
#include "platform/xml.h"
#include "platform/windows_path_model.h"

namespace guide::links_tool {

// The folder the guide's program runs from, seen as the program sees it: its text, ending
// with a separator, onto which every path is concatenated, and what Windows would find below it.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::u16string& folder);

    const std::u16string& Text() const { return text_; }

    // A path the program built (this folder's text followed by a relative part) as Windows
    // would find it.
    FoundPath LookUp(const std::u16string& programPath) const { return model_.Find(programPath); }

private:
    std::unique_ptr<FolderListing> listing_;
    std::u16string text_;
    WindowsPathModel model_;
};

// The platform's file test and parser, given paths the program built. On Windows they go to
// the platform unchanged; elsewhere each path is first looked up as Windows would find it.
class JudgedFiles final : public FileSystem {
public:
    JudgedFiles(const ProgramFolder& folder, const FileSystem& platform)
        : folder_(folder), platform_(platform) {}
    bool FileExists(const std::u16string& path) const override;

private:
    const ProgramFolder& folder_;
    const FileSystem& platform_;
};

class JudgedParser final : public XmlParser {
public:
    JudgedParser(const ProgramFolder& folder, XmlParser& platform)
        : folder_(folder), platform_(platform) {}
    void Read(const std::u16string& path,
              const std::function<WalkStep(const XmlElement&)>& visit) override;

private:
    const ProgramFolder& folder_;
    XmlParser& platform_;
};

// A parser that replays the elements of one table already read, so that running the link
// actions for every key of a table does not read it again for each.
class LoadedDocument final : public XmlParser {
public:
    explicit LoadedDocument(const std::vector<TableNode>& nodes) : nodes_(nodes) {}
    void Read(const std::u16string& path,
              const std::function<WalkStep(const XmlElement&)>& visit) override;

private:
    const std::vector<TableNode>& nodes_;
};

}  // namespace guide::links_tool
