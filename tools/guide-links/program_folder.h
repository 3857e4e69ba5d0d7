#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/xml.h"
#include "windows_paths.h"

namespace guide::links_tool {

// The folder the guide's program runs from, seen as the program sees it: its text, ending
// with a separator, onto which every path is concatenated, and what Windows would find below it.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::u16string& folder);

    const std::u16string& Text() const { return text_; }

    // A path the program built (this folder's text followed by a relative part) as Windows
    // would find it.
    PathLookup LookUp(const std::u16string& programPath) const;

    // The part of a path the program built that follows this folder's text (all of it when
    // it does not start with that text).
    std::u16string Below(const std::u16string& programPath) const;

private:
    std::u16string text_;
    std::filesystem::path host_;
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
    std::unique_ptr<XmlDocument> Load(const std::u16string& path) override;

private:
    const ProgramFolder& folder_;
    XmlParser& platform_;
};

// A parser that hands out views of one document already loaded, so that running the link
// actions for every key of a table does not parse it again for each.
class LoadedDocument final : public XmlParser {
public:
    explicit LoadedDocument(const XmlDocument& document) : document_(document) {}
    std::unique_ptr<XmlDocument> Load(const std::u16string& path) override;

private:
    const XmlDocument& document_;
};

}  // namespace guide::links_tool
