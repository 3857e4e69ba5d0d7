// libFuzzer target: any bytes as ident.xml, loaded and looked up as a click would.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "links/link_table.h"

namespace {

// One folder for the whole run: the table is rewritten in it for every input.
class TableFolder {
public:
    TableFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("guide-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TableFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    void Write(const std::uint8_t* data, std::size_t size) const {
        std::ofstream(path_ / "ident.xml", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::u16string ProgramFolder() const { return (path_ / "").u16string(); }

private:
    std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TableFolder folder;
    static const auto files = guide::CreateFileSystem();
    static const auto xml = guide::CreateXmlParser();
    folder.Write(data, size);
    // Every failure the table can cause is one the program reports; anything else escapes.
    for (const char16_t* key : {u"k", u""}) {
        try {
            guide::ReadLinkEntry(key, folder.ProgramFolder(), *files, *xml);
        } catch (const guide::Exception&) {
        }
    }
    return 0;
}
