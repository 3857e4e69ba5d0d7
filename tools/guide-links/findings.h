#pragma once

#include <optional>
#include <string>
#include <vector>

#include "links/link_table.h"
#include "program_folder.h"
#include "recorded_actions.h"

namespace guide::links_tool {

// Errors are what would fail when the guide runs: an error box, the missing-file message,
// a shell call or document search on something that is not there, a link that does nothing
// although its key is written in the table. Warnings and notes change nothing at run time.
enum class Severity { Error, Warning, Note };

struct Finding {
    Severity severity;
    std::string kind;                  // a stable name for scripts
    int line;                          // in ident.xml; 0 where the parser does not tell
    std::optional<std::u16string> key;
    std::u16string text;               // for people
};

// A text quoted as the tool shows texts.
std::u16string Quoted(const std::u16string& text);

// What the link actions did with one key, in words.
std::u16string DescribeAction(const Action& action);

// What would go wrong, or is worth knowing, about what "exec" and "open" did with a key
// whose first entry (if any) is given.
std::vector<Finding> JudgeActions(const ProgramFolder& folder, const std::u16string& key,
                                  const std::optional<TableNode>& entry,
                                  const LinkActions& actions);

}  // namespace guide::links_tool
