/*
 * Reads the commands a folder's movie sends and judges them against the keys of the link table.
 * ReadFolderMovie finds and parses the file, turning damage into a text in the report instead of
 * an exception. JudgeMovie then walks the commands, gathers the keys they send, and at the end
 * compares that set with the table to find entries the movie leaves unused.
 */
#include "movie.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/MainUnit.h"
#include "app/movie_commands.h"
#include "platform/text.h"

namespace guide::links_tool {
namespace {

constexpr std::u16string_view kLinkCommands[] = {u"exec", u"open"};

bool IsLinkCommand(const std::u16string& name) {
    return name == kLinkCommands[0] || name == kLinkCommands[1];
}

// A name as it reads without letter case and blanks.
std::u16string Loose(std::u16string_view name) {
    // Folds the letters A to Z alone, by adding 32 (65 becomes 97), and drops spaces and tabs: "Ex
    // ec" becomes "exec".
    std::u16string loose;
    for (const char16_t c : name) {
        if (c == u' ' || c == u'\t') continue;
        loose += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    }
    return loose;
}

// The program command a name ignored by the program was meant to be, if any.
std::optional<std::u16string_view> MeantCommand(const std::u16string& name) {
    for (const std::u16string_view command : MovieCommandNames()) {
        // An exact name is one the program acts on, so there is nothing to suggest.
        if (command == name) return std::nullopt;
        if (Loose(command) == Loose(name)) return command;
    }
    return std::nullopt;
}

std::u16string Shown(const std::optional<std::u16string>& text) {
    return text ? Quoted(*text) : u"a text built while the movie plays";
}

std::optional<std::u16string> Wide(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return Utf8ToUtf16(*text);
}

Finding MovieFinding(Severity severity, std::string kind, std::optional<std::u16string> key,
                     std::u16string text) {
    return {severity, std::move(kind), 0, std::move(key), std::move(text), true};
}

}  // namespace

MovieReport ReadFolderMovie(const ProgramFolder& folder, const FileSystem& files) {
    MovieReport report;
    report.path = folder.Text() + kMovieFileName;
    // A folder without a movie is no damage: the report returns with present still false and no
    // commands.
    if (!files.FileExists(report.path)) return report;
    report.present = true;
    std::ifstream in(std::filesystem::path(folder.LoadPath(report.path)), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        report.damage = u"the file cannot be read";
        return report;
    }
    // Declared outside the try block so that the handler can pass it to DamageText. It stays
    // kPlain until ReadMovieFile has returned.
    swf::Container container = swf::Container::kPlain;
    try {
        const swf::MovieFile movie = swf::ReadMovieFile(bytes.str());
        container = movie.header.container;
        report.version = movie.header.version;
        for (auto& sent : swf::FindCommands(movie))
            report.commands.push_back(
                {Utf8ToUtf16(sent.where), Wide(sent.command), Wide(sent.argument)});
    } catch (const swf::Damaged& damage) {
        // A damaged movie reports no commands at all, though version keeps its value if the header
        // had been read.
        report.commands.clear();
        report.damage = Utf8ToUtf16(swf::DamageText(damage, container));
    }
    return report;
}

// Does not look at present. With keys given, a movie without commands gets an "unused-entry" note
// for each key in the table's order, so the caller decides whether an absent movie should come
// here.
std::vector<Finding> JudgeMovie(const MovieReport& movie, const TableKeys* keys) {
    std::vector<Finding> findings;
    if (movie.damage) {
        findings.push_back(MovieFinding(Severity::Error, "unreadable-movie", std::nullopt,
                                        u"the movie cannot be read: " + *movie.damage));
        return findings;
    }
    if (!keys) return findings;
    std::unordered_set<std::u16string> sent;
    // Set once a command's name or argument is unknown before playing. Such a command might send
    // any key, so no entry can then be called unused.
    bool computed = false;
    for (const SentCommand& command : movie.commands) {
        const std::u16string at = command.where + u": ";
        if (!command.command) {
            computed = true;
            findings.push_back(MovieFinding(
                Severity::Note, "computed-key", std::nullopt,
                at + u"the command's name is built while the movie plays: neither it nor its "
                     u"key can be checked"));
            continue;
        }
        const std::u16string& name = *command.command;
        if (!IsLinkCommand(name)) {
            if (const auto meant = MeantCommand(name))
                findings.push_back(MovieFinding(
                    Severity::Warning, "unknown-command", std::nullopt,
                    at + u"the movie sends " + Quoted(name) + u", which the program ignores: it " +
                        u"acts on " + Quoted(std::u16string(*meant)) + u", written exactly so"));
            continue;
        }
        if (!command.argument) {
            computed = true;
            findings.push_back(MovieFinding(Severity::Note, "computed-key", std::nullopt,
                                            at + Quoted(name) + u" sends " + Shown(command.argument) +
                                                u": its key cannot be checked"));
            continue;
        }
        const std::u16string& key = *command.argument;
        // Recorded before the lookup. A key sent from two places is judged at both, so an unknown
        // one gives two findings, told apart by where.
        sent.insert(key);
        if (keys->firstLine.count(key)) continue;
        findings.push_back(MovieFinding(
            Severity::Error, "unknown-key", key,
            at + Quoted(name) + u" sends a key that " +
                (keys->misplaced.count(key) ? u"only an element that is no entry carries"
                                            : u"no entry carries") +
                u": it does nothing"));
    }
    if (computed) return findings;
    for (const std::u16string& key : keys->order) {
        if (sent.count(key)) continue;
        // Built without MovieFinding because it concerns the table: it carries the entry's line
        // and leaves inMovie false. The at() call throws if order holds a key that firstLine
        // lacks, so the two must be filled together.
        findings.push_back({Severity::Note, "unused-entry", keys->firstLine.at(key), key,
                            u"the movie never sends this key"});
    }
    return findings;
}

}  // namespace guide::links_tool
