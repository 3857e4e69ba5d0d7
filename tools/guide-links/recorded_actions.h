#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/xml.h"

namespace guide::links_tool {

// One thing a link action did, as the recording platform saw it.
struct Action {
    enum class Kind { Shell, Message, ErrorBox, Search };
    Kind kind;
    std::u16string verb;                     // Shell
    // Shell: its file; Search: the document path; Message: the path tested just before it
    std::u16string file;
    std::optional<std::u16string> directory;  // Shell
    std::u16string text;                     // Message, ErrorBox: the text; Search: the text to find

    friend bool operator==(const Action&, const Action&) = default;
};

// What "exec" and "open" do with one key: at most one action each, none when nothing happens.
struct LinkActions {
    std::vector<Action> exec;
    std::vector<Action> open;
};

// Runs the program's own ExecLink and OpenLinkFolder for the key against a recording shell,
// message boxes and document search; a failure that leaves an action is recorded as the
// error box the application's handler would show.
LinkActions RecordLinkActions(const std::u16string& key, const std::u16string& programFolder,
                              const FileSystem& files, XmlParser& xml);

}  // namespace guide::links_tool
