#pragma once

#include <optional>
#include <string>
#include <vector>

#include "findings.h"
#include "platform/file_system.h"
#include "platform/xml.h"

namespace guide::links_tool {

// Exit statuses: nothing would fail, something would, the table cannot be read (or the
// command line was wrong).
inline constexpr int kNothingFails = 0;
inline constexpr int kSomethingFails = 1;
inline constexpr int kUnreadable = 2;

// The platform's own file test and parser, the ones the program uses.
struct Platform {
    const FileSystem& files;
    XmlParser& xml;
};

struct CheckReport {
    std::u16string table;  // the path the program reads the table from
    std::u16string movie;  // and the movie, when there is one
    std::vector<Finding> findings;
    bool unreadable = false;
};

// Everything that would go wrong with the folder's link table, and what is worth knowing.
CheckReport CheckFolder(const ProgramFolder& folder, const Platform& platform);

struct ResolveReport {
    std::u16string key;
    std::optional<TableNode> entry;
    std::optional<LinkEntry> texts;   // what the lookup gives, when it gives anything
    std::u16string documentPath;      // built from texts
    std::u16string folderPath;
    LinkOutcomes outcomes{LinkDecision{}, LinkDecision{}};
    std::vector<Finding> findings;
    bool unreadable = false;
};

// What "exec" and "open" would do with one key.
ResolveReport ResolveKey(const ProgramFolder& folder, const std::u16string& key,
                         const Platform& platform);

// What "exec" and "open" do with the key's first entry, decided as the program decides.
LinkOutcomes DecideForEntry(const std::u16string& key, const TableNode& entry,
                            const ProgramFolder& folder, const FileSystem& files);

// The exit status a report's findings call for.
int ExitStatus(const std::vector<Finding>& findings, bool unreadable);

}  // namespace guide::links_tool
