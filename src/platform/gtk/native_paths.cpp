/*
 * Turns the guide's Windows-style paths into files of this machine. NativePaths holds the program
 * folder and a folder listing, and asks a WindowsPathModel built on them for each lookup. The file
 * test and the XML parser made here keep only a reference to one NativePaths, so it has to outlive
 * them both.
 */
#include "platform/gtk/native_paths.h"

#include <system_error>

#include "platform/gtk/player_files.h"
#include "platform/text.h"
#include "platform/windows_path_model.h"

namespace guide::gtk {
namespace {

class NativeFileSystem final : public FileSystem {
public:
    explicit NativeFileSystem(const NativePaths& paths) : paths_(paths) {}

    bool FileExists(const std::u16string& path) const override {
        return paths_.FindFile(path).has_value();
    }

private:
    const NativePaths& paths_;
};

class NativeXmlParser final : public XmlParser {
public:
    explicit NativeXmlParser(const NativePaths& paths)
        : paths_(paths), parser_(guide::CreateXmlParser()) {}

    void Read(const std::u16string& path,
              const std::function<WalkStep(const XmlElement&)>& visit) override {
        // A path that is not found goes to the parser as it was written, so that the parser meets
        // the missing file itself.
        const auto found = paths_.Find(path);
        parser_->Read(found ? Utf8ToUtf16(found->string()) : path, visit);
    }

private:
    const NativePaths& paths_;
    std::unique_ptr<XmlParser> parser_;
};

}  // namespace

NativePaths::NativePaths(std::u16string programFolder)
    : programFolder_(std::move(programFolder)), listing_(CreateFolderListing()) {}

NativePaths::~NativePaths() = default;

std::optional<std::filesystem::path> NativePaths::Find(const std::u16string& path) const {
    // A model of its own for every lookup: the guide's files may change between commands.
    const WindowsPathModel model(programFolder_, *listing_);
    const FoundPath found = model.Find(path);
    if (found.kind != FoundPath::Kind::File && found.kind != FoundPath::Kind::Folder)
        return std::nullopt;
    return std::filesystem::path(Utf16ToUtf8(found.native));
}

std::optional<std::filesystem::path> NativePaths::FindFile(const std::u16string& path) const {
    auto found = Find(path);
    std::error_code error;
    // With an error code the test does not throw: a file that cannot be examined counts as absent.
    if (found && !std::filesystem::is_regular_file(*found, error)) found.reset();
    return found;
}

std::unique_ptr<FileSystem> CreateFileSystem(const NativePaths& paths) {
    return std::make_unique<NativeFileSystem>(paths);
}

std::unique_ptr<XmlParser> CreateXmlParser(const NativePaths& paths) {
    return std::make_unique<NativeXmlParser>(paths);
}

std::u16string ProgramFolderText(const std::optional<std::filesystem::path>& folder) {
    std::error_code error;
    std::filesystem::path absolute =
        folder ? std::filesystem::absolute(*folder, error) : ExecutableFolder();
    // Only absolute() sets the error, so folder has a value here and its text is used unchanged.
    if (error) absolute = *folder;
    std::string text = absolute.lexically_normal().string();
    // The slash lets a link's path be appended directly: "/opt/guide" becomes "/opt/guide/", and
    // "/opt/guide/." is already that once normalised.
    if (text.empty() || text.back() != '/') text += '/';
    return Utf8ToUtf16(text);
}

}  // namespace guide::gtk
