/*
 * Turns a folder name into the prefix that program paths are built on, and answers file questions
 * from the platform itself on Windows and from the path model elsewhere.
 */
#include "program_folder.h"

namespace guide::links_tool {
namespace {

bool EndsWithSeparator(const std::u16string& text) {
    return !text.empty() && (text.back() == u'\\' || text.back() == u'/');
}

}  // namespace

// Members are initialised in declaration order and each needs the ones before it: listing_
// supplies the separator for text_, and model_ takes both.
ProgramFolder::ProgramFolder(const std::u16string& folder)
    : listing_(CreateFolderListing()),
      text_(EndsWithSeparator(folder) ? folder : folder + listing_->Separator()),
      model_(text_, *listing_) {}

const FileSystem& ProgramFolder::FileTest(const FileSystem& platform) const {
#ifdef _WIN32
    return platform;
#else
    (void)platform;
    return model_;
#endif
}

std::u16string ProgramFolder::LoadPath(const std::u16string& programPath) const {
#ifdef _WIN32
    return programPath;
#else
    // A path that is not found as a file goes back unchanged, so the caller still has a path to
    // try.
    const FoundPath found = model_.Find(programPath);
    return found.kind == FoundPath::Kind::File ? found.native : programPath;
#endif
}

}  // namespace guide::links_tool
