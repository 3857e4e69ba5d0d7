#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "findings.h"
#include "program_folder.h"
#include "swf/movie_commands.h"

namespace guide::links_tool {

// One fscommand of the movie, its texts as the program receives them.
struct SentCommand {
    std::u16string where;
    std::optional<std::u16string> command;  // absent: built while the movie plays
    std::optional<std::u16string> argument;
};

// The folder's main.swf as the program finds it, and what it sends.
struct MovieReport {
    std::u16string path;      // as the program names it
    bool present = false;
    std::optional<std::u16string> damage;  // why it cannot be read
    int version = 0;
    std::vector<SentCommand> commands;
};

MovieReport ReadFolderMovie(const ProgramFolder& folder, const FileSystem& files);

// What the movie's commands are judged against: the keys of the table's entries (the line of
// each key's first entry, and the keys in the table's order), and the keys that only
// elements that are no entry carry.
struct TableKeys {
    std::vector<std::u16string> order;
    std::unordered_map<std::u16string, int> firstLine;
    std::unordered_set<std::u16string> misplaced;
};

// The findings about the movie; without keys (no readable table) only its own damage.
std::vector<Finding> JudgeMovie(const MovieReport& movie, const TableKeys* keys);

}  // namespace guide::links_tool
