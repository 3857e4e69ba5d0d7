#include "links/link_actions.h"

#include <algorithm>

#include "links/link_table.h"

namespace guide {
namespace {

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

bool StartsWithIgnoringAsciiCase(const std::u16string& text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char16_t p, char16_t t) { return p == AsciiLower(t); });
}

LinkEntry LookUp(const LinkContext& context, const std::u16string& argument) {
    const PlatformServices& platform = context.platform;
    return ReadLinkEntry(argument, platform.programFolder, platform.files, platform.xml);
}

void Explore(const LinkContext& context, const LinkEntry& entry) {
    context.platform.shell.Execute(context.owner, u"explore",
                                   FolderPath(context.platform.programFolder, entry),
                                   std::nullopt, std::nullopt, kShowNormal);
}

std::u16string MissingFileMessage(const std::u16string& argument, const std::u16string& path) {
    return u"Метка \"" + argument + u"\" указывает на несуществующий файл или папку: " + path;
}

void OpenDocument(const LinkContext& context, const std::u16string& argument,
                  const LinkEntry& entry) {
    PlatformServices& platform = context.platform;
    const std::u16string path = DocumentPath(platform.programFolder, entry);
    if (!entry.find.empty()) {
        context.search.SearchInWordDocument(path, entry.find);
    } else if (platform.files.FileExists(path)) {
        platform.shell.Execute(context.owner, u"open", path, std::nullopt,
                               FolderPath(platform.programFolder, entry), kShowNormal);
    } else {
        platform.messages.ShowPlain(MissingFileMessage(argument, path));
    }
}

}  // namespace

bool IsWebAddress(const std::u16string& file) {
    return StartsWithIgnoringAsciiCase(file, u"http:") ||
           StartsWithIgnoringAsciiCase(file, u"https:");
}

std::u16string DocumentPath(const std::u16string& programFolder, const LinkEntry& entry) {
    return programFolder + entry.dir + u'\\' + entry.file;
}

std::u16string FolderPath(const std::u16string& programFolder, const LinkEntry& entry) {
    return programFolder + entry.dir;
}

void ExecLink(const LinkContext& context, const std::u16string& argument) {
    const LinkEntry entry = LookUp(context, argument);
    if (IsWebAddress(entry.file)) {
        context.platform.shell.Execute(context.owner, u"open", entry.file, std::nullopt,
                                       std::nullopt, kShowNormal);
    } else if (!entry.file.empty()) {
        OpenDocument(context, argument, entry);
    } else if (!entry.dir.empty()) {
        Explore(context, entry);
    }
}

void OpenLinkFolder(const LinkContext& context, const std::u16string& argument) {
    const LinkEntry entry = LookUp(context, argument);
    if (!entry.dir.empty()) Explore(context, entry);
}

}  // namespace guide
