/*
 * Checks a program folder's link table, and its movie if there is one, and gathers findings in a
 * report. The table is walked once: the first entry of each key is decided with the same functions
 * the program uses, and elements in the wrong place are settled after the walk, when all keys are
 * known. The movie comes last because it is judged against the keys collected from the table. The
 * exit status is then derived from the findings and from whether the table could be read.
 */
#include <vector>

#include "commands.h"
#include "movie.h"
#include "platform/text.h"

namespace guide::links_tool {
namespace {

std::u16string PlaceWords(TablePlace place) {
    return place == TablePlace::Group ? u"stands directly under the root element (a group)"
                                      : u"stands below an entry";
}

// One walk over the table; the first entry of each key is decided as the program decides it.
class TableCheck {
public:
    TableCheck(const ProgramFolder& folder, const Platform& platform)
        : folder_(folder), files_(folder.FileTest(platform.files)), xml_(platform.xml) {
        report_.table = folder.Text() + kLinkTableName;
    }

    // Callable only on a temporary or moved object, since it moves the report out and leaves the
    // checker spent.
    CheckReport Run() && {
        const bool judged = JudgeTable();
        const MovieReport movie = ReadFolderMovie(folder_, files_);
        if (movie.present) {
            const FoundPath found = folder_.LookUp(movie.path);
            if (found.caseDiffers)
                report_.findings.push_back(
                    {Severity::Warning, "letter-case", 0, std::nullopt,
                     u"the movie is found, but its name differs in letter case on disk: " +
                         Quoted(found.onDisk),
                     true});
            report_.movie = movie.path;
            // The keys are passed only if the whole table was read; a null pointer tells
            // JudgeMovie that there are none to compare with.
            for (auto& finding : JudgeMovie(movie, judged ? &keys_ : nullptr))
                report_.findings.push_back(std::move(finding));
        }
        return std::move(report_);
    }

private:
    void Add(Severity severity, std::string kind, int line, std::optional<std::u16string> key,
             std::u16string text) {
        report_.findings.push_back(
            {severity, std::move(kind), line, std::move(key), std::move(text)});
    }

    // False when there is no table to judge the movie against. Each node is judged as it is
    // visited, so that only what a finding needs is kept, whatever the table's size.
    bool JudgeTable() {
        if (!TablePresent()) return false;
        // Taken after TablePresent, so a letter-case warning about the table survives when the
        // walk's findings are dropped.
        const std::size_t before = report_.findings.size();
        try {
            WalkTable(xml_, folder_.LoadPath(report_.table), true, [&](const TableNode& node) {
                Judge(node);
                return WalkStep::Next;
            });
        } catch (const EDOMParseError& error) {
            // The parse error is caught first because it carries a line; the general case below
            // passes 0, which stands for no line.
            return Unreadable(before, error.Line());
        } catch (const Exception&) {
            return Unreadable(before, 0);
        }
        JudgeMisplaced();
        return true;
    }

    bool TablePresent() {
        const FoundPath found = folder_.LookUp(report_.table);
        if (files_.FileExists(report_.table)) {
            if (found.caseDiffers)
                Add(Severity::Warning, "letter-case", 0, std::nullopt,
                    u"the table is found, but its name differs in letter case on disk: " +
                        Quoted(found.onDisk));
            return true;
        }
        // A folder under the table's name fails the file test too, and the lookup result tells the
        // two cases apart.
        Add(Severity::Error, "missing-table", 0, std::nullopt,
            Quoted(report_.table) +
                (found.kind == FoundPath::Kind::Folder ? u" is a folder" : u" does not exist") +
                u": every \"exec\" and \"open\" does nothing");
        return false;
    }

    // What the walk found before the fault is never seen: the table is not read at all.
    bool Unreadable(std::size_t before, int line) {
        // Findings from the walk are cut off here. Keys already collected stay behind but are not
        // used, because the false result keeps them from the movie check.
        report_.findings.resize(before);
        report_.unreadable = true;
        // Works only while an exception is being handled, so this method must be called from a
        // catch block.
        const auto text = ExceptionBoxText(std::current_exception()).value_or(u"");
        Add(Severity::Error, "parse-error", line, std::nullopt,
            u"the table cannot be read: every \"exec\" and \"open\" shows the error " + Quoted(text));
        return false;
    }

    void Judge(const TableNode& node) {
        if (node.place != TablePlace::Entry) {
            // Whether an entry carries the key is known once the walk has ended.
            if (node.arg) {
                // The size before Add is the index of the finding about to be added. An index
                // stays valid when the vector grows, but findings must not be removed or reordered
                // until JudgeMisplaced has run.
                misplaced_.push_back({report_.findings.size(), node.place});
                Add(Severity::Error, "misplaced-key", node.line, node.arg, u"");
            }
        } else if (!node.arg) {
            // An element with none of the four texts is passed over without a finding.
            if (node.file || node.dir || node.find)
                Add(Severity::Note, "keyless-entry", node.line, std::nullopt,
                    u"an entry without \"arg\": it is never found");
        } else if (const auto seen = keys_.firstLine.find(*node.arg); seen != keys_.firstLine.end()) {
            Add(Severity::Note, "duplicate-key", node.line, node.arg,
                u"the key is used again: only its first entry" +
                    (seen->second ? u" (line " + DecimalText(seen->second) + u")" : u"") +
                    u" is ever consulted");
        } else {
            // The map answers whether a key was seen and where; the list beside it keeps the keys
            // in table order.
            keys_.firstLine.emplace(*node.arg, node.line);
            keys_.order.push_back(*node.arg);
            const LinkOutcomes outcomes = DecideForEntry(*node.arg, node, folder_, files_);
            for (auto& finding : JudgeOutcomes(folder_, files_, *node.arg, node, outcomes))
                report_.findings.push_back(std::move(finding));
        }
    }

    void JudgeMisplaced() {
        for (const auto& [index, place] : misplaced_) {
            Finding& finding = report_.findings[index];
            // Always set, because Judge records an element as misplaced only when it has a key.
            const std::u16string& key = *finding.key;
            if (keys_.firstLine.count(key)) {
                // Lowered from the Error given during the walk, so a key that works elsewhere does
                // not make the exit status report a failure.
                finding.severity = Severity::Note;
                finding.text = u"this element " + PlaceWords(place) +
                               u" and is never looked up; an entry elsewhere carries the key";
            } else {
                keys_.misplaced.insert(key);
                finding.text = u"this element " + PlaceWords(place) +
                               u" and is never looked up: \"exec\" and \"open\" do nothing with the key";
            }
        }
    }

    struct Misplaced {
        std::size_t finding;
        TablePlace place;
    };

    // The folder, file test and parser are borrowed and must outlive the checker.
    const ProgramFolder& folder_;
    const FileSystem& files_;
    XmlParser& xml_;
    CheckReport report_;
    TableKeys keys_;
    std::vector<Misplaced> misplaced_;
};

}  // namespace

// Gives the outcomes of "exec" and "open" for one entry. If its texts cannot be read, both
// commands fail alike, so the same error box is returned twice.
LinkOutcomes DecideForEntry(const std::u16string& key, const TableNode& entry,
                            const ProgramFolder& folder, const FileSystem& files) {
    LinkEntry texts;
    try {
        texts = EntryTexts(entry);
    } catch (const Exception&) {
        // What the application's exception handler shows for it, for both commands.
        const ErrorBox box{ExceptionBoxText(std::current_exception()).value_or(u"")};
        return {box, box};
    }
    // The checker judges the table as the Windows program reads it.
    return {DecideExec(key, texts, folder.Text(), PathStyle::Windows, files),
            DecideOpen(texts, folder.Text(), PathStyle::Windows)};
}

CheckReport CheckFolder(const ProgramFolder& folder, const Platform& platform) {
    return TableCheck(folder, platform).Run();
}

int ExitStatus(const std::vector<Finding>& findings, bool unreadable) {
    // An unreadable table outranks the findings; otherwise one error is enough for failure, while
    // warnings and notes leave the status at success.
    if (unreadable) return kUnreadable;
    for (const auto& finding : findings)
        if (finding.severity == Severity::Error) return kSomethingFails;
    return kNothingFails;
}

}  // namespace guide::links_tool
