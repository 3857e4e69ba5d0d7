#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"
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

    // The file test the program's decisions are made with: on Windows the platform's own;
    // elsewhere the model, which answers as Windows would.
    const FileSystem& FileTest(const FileSystem& platform) const;

    // Where the platform's parser reads a file the program names.
    std::u16string LoadPath(const std::u16string& programPath) const;

private:
    std::unique_ptr<FolderListing> listing_;
    std::u16string text_;
    WindowsPathModel model_;
};

}  // namespace guide::links_tool
