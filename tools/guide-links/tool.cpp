/*
 * Turns one parsed command line into two texts and an exit status, without printing anything
 * itself. Arguments are first split into options and words. The first word then picks the command,
 * whose word count is checked before a folder is opened. Each command gets a report from a helper
 * and formats it as plain text or JSON, while failures go to the error text with an empty output
 * text.
 */
#include "tool.h"

#include "movie.h"
#include "output.h"
#include "platform/text.h"

namespace guide::links_tool {
namespace {

constexpr char kUsage[] =
    "usage: guide-links [--json] [--] check FOLDER\n"
    "       guide-links [--json] [--] resolve FOLDER KEY\n"
    "       guide-links [--json] [--] movie FOLDER\n"
    "FOLDER holds the guide's program, its movie main.swf and its link table ident.xml.\n"
    "--       ends the options: a FOLDER or KEY after it may start with \"-\"\n"
    "check    reports everything in the table and the movie that would go wrong when the\n"
    "         guide runs\n"
    "resolve  tells what the movie's \"exec\" and \"open\" would do with KEY\n"
    "movie    lists the commands the movie sends\n"
    "exit status: 0 nothing would fail, 1 something would, 2 the table (for movie: the\n"
    "             movie) cannot be read or the command line is wrong\n";

// A wrong command line shares its exit status with an unreadable table, and the usage text follows
// the problem on a new line.
ToolRun UsageError(const std::string& problem) {
    return {kUnreadable, "", "guide-links: " + problem + "\n" + kUsage};
}

}  // namespace

ToolRun RunTool(const std::vector<std::u16string>& arguments, const Platform& platform) {
    bool json = false;
    // Stays true until "--" is met, so options may also stand after the command, as in "check
    // FOLDER --json".
    bool options = true;
    std::vector<std::u16string> words;
    for (const auto& argument : arguments) {
        if (options && argument == u"--json") json = true;
        else if (options && (argument == u"--help" || argument == u"-h")) return {0, kUsage, ""};
        else if (options && argument == u"--") options = false;
        else if (options && argument.size() > 1 && argument[0] == u'-')
            return UsageError("unknown option " + Utf16ToUtf8(argument));
        else words.push_back(argument);
    }
    // Must come before front(), which needs at least one word.
    if (words.empty()) return UsageError("no command given");
    const std::u16string& command = words.front();
    if (command == u"check") {
        if (words.size() != 2) return UsageError("check takes one FOLDER");
        const ProgramFolder folder(words[1]);
        const CheckReport report = CheckFolder(folder, platform);
        return {ExitStatus(report.findings, report.unreadable),
                json ? CheckJson(report) : CheckText(report), ""};
    }
    if (command == u"resolve") {
        if (words.size() != 3) return UsageError("resolve takes a FOLDER and a KEY");
        const ProgramFolder folder(words[1]);
        const ResolveReport report = ResolveKey(folder, words[2], platform);
        return {ExitStatus(report.findings, report.unreadable),
                json ? ResolveJson(report)
                     : ResolveText(report, folder.Text() + kLinkTableName),
                ""};
    }
    if (command == u"movie") {
        if (words.size() != 2) return UsageError("movie takes one FOLDER");
        const ProgramFolder folder(words[1]);
        const MovieReport report = ReadFolderMovie(folder, folder.FileTest(platform.files));
        // Absence is tested before damage, so a movie that is not there gets its own message.
        if (!report.present)
            return {kUnreadable, "", "guide-links: " + Utf16ToUtf8(Quoted(report.path)) +
                                         " does not exist\n"};
        if (report.damage)
            return {kUnreadable, "", "guide-links: " + Utf16ToUtf8(Quoted(report.path)) +
                                         " cannot be read: " + Utf16ToUtf8(*report.damage) + "\n"};
        // A readable movie counts as success even if its list of commands is empty.
        return {kNothingFails, json ? MovieJson(report) : MovieText(report), ""};
    }
    return UsageError("unknown command " + Utf16ToUtf8(command));
}

}  // namespace guide::links_tool
