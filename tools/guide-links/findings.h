#pragma once

#include <optional>
#include <string>
#include <vector>

#include "links/link_table.h"
#include "outcome.h"
#include "program_folder.h"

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
    bool inMovie = false;              // about main.swf rather than the table
};

// A text quoted as the tool shows texts.
std::u16string Quoted(const std::u16string& text);

// What a command does with a key, in words.
std::u16string DescribeOutcome(const Outcome& outcome);

// What would go wrong, or is worth knowing, about what "exec" and "open" do with a key
// whose first entry (if any) is given. The outcomes are the truth; the folder's path model
// only tells why a path names nothing. files is the file test the decisions were made with.
std::vector<Finding> JudgeOutcomes(const ProgramFolder& folder, const FileSystem& files,
                                   const std::u16string& key,
                                   const std::optional<TableNode>& entry,
                                   const LinkOutcomes& outcomes);

}  // namespace guide::links_tool
