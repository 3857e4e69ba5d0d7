#pragma once

#include <optional>
#include <string>
#include <variant>

#include "links/link_entry.h"
#include "platform/file_system.h"
#include "platform/path_style.h"

namespace guide {

// A file text that starts with "http:" or "https:", scheme letters in any ASCII case.
bool IsWebAddress(const std::u16string& file);

// ProgramFolder + dir + "\" + file, joined as they stand; in the POSIX style joined with "/"
// and every "\" of dir and file written as "/".
std::u16string DocumentPath(const std::u16string& programFolder, const LinkEntry& entry,
                            PathStyle style);

// ProgramFolder + dir, nothing added but the style's separators.
std::u16string FolderPath(const std::u16string& programFolder, const LinkEntry& entry,
                          PathStyle style);

// What a link command does, decided before anything is done.
struct ShellCall {
    std::u16string verb;
    std::u16string file;
    std::optional<std::u16string> directory;
    int showCommand;

    friend bool operator==(const ShellCall&, const ShellCall&) = default;
};

// The message that the link's document does not exist, and the path that was tested.
struct MissingFileMessage {
    std::u16string text;
    std::u16string path;

    friend bool operator==(const MissingFileMessage&, const MissingFileMessage&) = default;
};

// The document opened in the word processor with the first occurrence of a text selected.
struct DocumentSearchCall {
    std::u16string path;
    std::u16string text;

    friend bool operator==(const DocumentSearchCall&, const DocumentSearchCall&) = default;
};

struct NoAction {
    friend bool operator==(const NoAction&, const NoAction&) = default;
};

using LinkDecision = std::variant<NoAction, ShellCall, MissingFileMessage, DocumentSearchCall>;

// One handler per alternative, for std::visit.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// What the movie's "exec" does with the key's entry (none when no entry carries the key):
// a web address goes to the browser, a document with a search text to the word processor
// (tested by nobody first), another document to its program when the file test finds it,
// a folder to the shell.
LinkDecision DecideExec(const std::u16string& key, const std::optional<LinkEntry>& entry,
                        const std::u16string& programFolder, PathStyle style,
                        const FileSystem& files);

// What the movie's "open" does: shows the entry's folder, when it names one.
LinkDecision DecideOpen(const std::optional<LinkEntry>& entry,
                        const std::u16string& programFolder, PathStyle style);

}  // namespace guide
