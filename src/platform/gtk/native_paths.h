#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/xml.h"

namespace guide::gtk {

// The paths the program builds are the program folder followed by a Windows path from the
// link table. They are judged by the shared Windows path model, as Windows would judge them:
// backslashes separate, names match whatever their letter case. This finds where they are.
class NativePaths {
public:
    explicit NativePaths(std::u16string programFolder);
    ~NativePaths();
    NativePaths(const NativePaths&) = delete;
    NativePaths& operator=(const NativePaths&) = delete;

    // Where the path is on this machine, when it names a file or folder that exists.
    std::optional<std::filesystem::path> Find(const std::u16string& path) const;

    // Where the path is, when it names a regular file (or a link to one) that exists.
    std::optional<std::filesystem::path> FindFile(const std::u16string& path) const;

private:
    std::u16string programFolder_;
    std::unique_ptr<FolderListing> listing_;
};

// The file test over those paths.
std::unique_ptr<FileSystem> CreateFileSystem(const NativePaths& paths);

// The platform's parser, loading the file the path names here.
std::unique_ptr<XmlParser> CreateXmlParser(const NativePaths& paths);

// The program folder as the program uses it: FOLDER from the command line made absolute, or
// the program's own folder; ending with "/".
std::u16string ProgramFolderText(const std::optional<std::filesystem::path>& folder);

}  // namespace guide::gtk
