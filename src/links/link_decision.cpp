/*
 * Decides what a link does and returns the decision as a value, touching the system only to ask
 * whether a file exists. DecideExec prefers a web address, then a document, then a folder;
 * DecideOpen considers the folder alone. Table paths are written with backslashes and are
 * converted for the Posix style before they join the program folder.
 */
#include "links/link_decision.h"

#include <algorithm>

#include "platform/shell.h"

namespace guide {
namespace {

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithIgnoringAsciiCase(const std::u16string& text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char16_t p, char16_t t) { return p == AsciiLower(t); });
}

// A text from the link table in the style's separators.
std::u16string InStyle(std::u16string tablePath, PathStyle style) {
    if (style == PathStyle::Posix) std::replace(tablePath.begin(), tablePath.end(), u'\\', u'/');
    return tablePath;
}

ShellCall Explore(const std::u16string& programFolder, const LinkEntry& entry, PathStyle style) {
    return {u"explore", FolderPath(programFolder, entry, style), std::nullopt, kShowNormal};
}

LinkDecision OpenDocument(const std::u16string& key, const LinkEntry& entry,
                          const std::u16string& programFolder, PathStyle style,
                          const FileSystem& files) {
    const std::u16string path = DocumentPath(programFolder, entry, style);
    // A search text takes precedence over the existence check: a missing file is then left to the
    // document search to report.
    if (!entry.find.empty()) return DocumentSearchCall{path, entry.find};
    if (files.FileExists(path))
        return ShellCall{u"open", path, FolderPath(programFolder, entry, style), kShowNormal};
    return MissingFileMessage{
        u"Метка \"" + key + u"\" указывает на несуществующий файл или папку: " + path, path};
}

}  // namespace

bool IsWebAddress(const std::u16string& file) {
    // Both prefixes are needed, since "https:" differs from "http:" at the fifth character.
    return StartsWithIgnoringAsciiCase(file, u"http:") ||
           StartsWithIgnoringAsciiCase(file, u"https:");
}

std::u16string DocumentPath(const std::u16string& programFolder, const LinkEntry& entry,
                            PathStyle style) {
    const char16_t separator = style == PathStyle::Posix ? u'/' : u'\\';
    // The program folder is prepended as it stands, so it must end in a separator and already be
    // in the right style. With "/guide/", folder "docs\a" and file "b.doc", the Posix result is
    // "/guide/docs/a/b.doc".
    return programFolder + InStyle(entry.dir + separator + entry.file, style);
}

std::u16string FolderPath(const std::u16string& programFolder, const LinkEntry& entry,
                          PathStyle style) {
    return programFolder + InStyle(entry.dir, style);
}

LinkDecision DecideExec(const std::u16string& key, const std::optional<LinkEntry>& entry,
                        const std::u16string& programFolder, PathStyle style,
                        const FileSystem& files) {
    if (!entry) return NoAction{};
    if (IsWebAddress(entry->file))
        return ShellCall{u"open", entry->file, std::nullopt, kShowNormal};
    if (!entry->file.empty()) return OpenDocument(key, *entry, programFolder, style, files);
    // Reached only with an empty file name: the entry then names just a folder, which is shown.
    if (!entry->dir.empty()) return Explore(programFolder, *entry, style);
    return NoAction{};
}

LinkDecision DecideOpen(const std::optional<LinkEntry>& entry,
                        const std::u16string& programFolder, PathStyle style) {
    // The folder check matters: an empty one would make Explore show the program folder itself.
    if (!entry || entry->dir.empty()) return NoAction{};
    return Explore(programFolder, *entry, style);
}

}  // namespace guide
