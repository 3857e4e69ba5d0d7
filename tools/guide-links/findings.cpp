/*
 * Turns what "exec" and "open" would do with one key into findings for people and scripts, and
 * puts such outcomes into words. JudgeOutcomes feeds a short-lived Judge, which weighs the
 * outcomes (once for both commands when they are equal) and then adds what concerns the entry as a
 * whole. Failure is read from the outcome itself, helped by the file test for a document search
 * and by the folder model for an explored folder. For other documents the model supplies just the
 * reason and the letter-case warnings. The order of these calls is the order of the findings.
 */
#include "findings.h"

namespace guide::links_tool {
namespace {

// The commands that made one and the same outcome.
struct Made {
    // Points into the LinkOutcomes given to Merged, which must outlive the list.
    const Outcome* outcome;
    std::u16string commands;
};

// For an error box get_if yields null and the answer is false: the user does see something.
bool DoesNothing(const Outcome& outcome) {
    const auto* decision = std::get_if<LinkDecision>(&outcome);
    return decision && std::holds_alternative<NoAction>(*decision);
}

// Equal outcomes become one item, so a fault shared by both commands is reported once. Different
// outcomes give two items, "exec" first.
std::vector<Made> Merged(const LinkOutcomes& outcomes) {
    if (outcomes.exec == outcomes.open) return {{&outcomes.exec, u"\"exec\" and \"open\""}};
    return {{&outcomes.exec, u"\"exec\""}, {&outcomes.open, u"\"open\""}};
}

// Why a path does not name what the command needs, as a clause after the path.
std::u16string Why(const FoundPath& found, FoundPath::Kind wanted) {
    // The offending character is the whole reason here, whatever kind was wanted. The remark on
    // drive letters is added for a colon alone.
    if (found.kind == FoundPath::Kind::Invalid) {
        const std::u16string character(1, found.invalidCharacter);
        return u"can never work, for Windows allows no " + Quoted(character) +
               u" in a path below the program folder" +
               (character == u":" ? u" (a drive letter there names nothing)" : u"");
    }
    // The model finds what was wanted, yet the caller reports a failure, so the reason given is
    // the file test. Explored returns early for a folder, so this clause is reached through
    // MissingDocument alone.
    if (found.kind == wanted) return u"is not found by Windows' file test";
    if (found.kind == FoundPath::Kind::File) return u"is a file, not a folder";
    if (found.kind == FoundPath::Kind::Folder) return u"is a folder, not a file";
    // Without a missing name there is nothing more exact to say. With one, an empty missingIn
    // stands for the program folder: the name "docs" then reads: does not exist (no "docs" in the
    // program folder).
    if (found.missingName.empty()) return u"does not exist";
    return u"does not exist (no " + Quoted(found.missingName) + u" in " +
           (found.missingIn.empty() ? u"the program folder" : Quoted(found.missingIn)) + u")";
}

// Empty when the entry has all three attributes. One that is present but empty does not count as
// absent: an entry carrying just an empty file gives "dir", "find".
std::u16string AbsentTexts(const TableNode& entry) {
    std::u16string names;
    auto add = [&](const std::optional<std::u16string>& value, const char16_t* name) {
        if (value) return;
        if (!names.empty()) names += u", ";
        names += Quoted(name);
    };
    add(entry.file, u"file");
    add(entry.dir, u"dir");
    add(entry.find, u"find");
    return names;
}

// Collects the findings about one key. It keeps references to the folder, file test, key and
// entry, so those must outlive it. Without an entry the line is 0, which stands for unknown.
class Judge {
public:
    Judge(const ProgramFolder& folder, const FileSystem& files, const std::u16string& key,
          const std::optional<TableNode>& entry)
        : folder_(folder), files_(files), key_(key), entry_(entry),
          line_(entry ? entry->line : 0) {}

    // Callable on an rvalue only, since the list is moved out and the Judge is spent. The explicit
    // move is needed because returning a member would copy it.
    std::vector<Finding> Findings() && { return std::move(findings_); }

    void Add(Severity severity, std::string kind, std::u16string text) {
        findings_.push_back({severity, std::move(kind), line_, key_, std::move(text)});
    }

    void CaseWarning(const std::u16string& path) {
        const FoundPath found = folder_.LookUp(path);
        if (found.caseDiffers)
            Add(Severity::Warning, "letter-case",
                Quoted(path) + u" is found, but its names differ in letter case on disk: " +
                    Quoted(found.onDisk));
    }

    // A document that is not there: role names the path, consequence what the user meets.
    void MissingDocument(const std::u16string& commands, const std::u16string& role,
                         const std::u16string& path, const std::u16string& consequence) {
        const FoundPath found = folder_.LookUp(path);
        // A path the model finds as a file still gets "missing-document": the failure was settled
        // before this call, and Why then names the file test.
        const std::string kind = found.kind == FoundPath::Kind::Invalid  ? "invalid-path"
                                 : found.kind == FoundPath::Kind::Folder ? "not-a-file"
                                                                         : "missing-document";
        Add(Severity::Error, kind,
            commands + u": " + role + Quoted(path) + u", which " +
                Why(found, FoundPath::Kind::File) + consequence);
    }

    // The shell explores a folder whether or not it is there: the model tells.
    void Explored(const std::u16string& commands, const std::u16string& path) {
        const FoundPath found = folder_.LookUp(path);
        // A folder that is there is no error, but its letter case may still deserve a warning.
        if (found.kind == FoundPath::Kind::Folder) return CaseWarning(path);
        const std::string kind = found.kind == FoundPath::Kind::Invalid ? "invalid-path"
                                 : found.kind == FoundPath::Kind::File  ? "not-a-folder"
                                                                        : "missing-folder";
        Add(Severity::Error, kind,
            commands + u": the shell explores the folder " + Quoted(path) + u", which " +
                Why(found, FoundPath::Kind::Folder));
    }

    // Adds at most one finding for an outcome.
    void Weigh(const Made& made) {
        if (const auto* box = std::get_if<ErrorBox>(made.outcome)) {
            // An error box for an entry that lacks attributes is reported as that lack. Otherwise
            // the text of the box is all there is to tell.
            if (entry_ && !AbsentTexts(*entry_).empty())
                return Add(Severity::Error, "missing-attribute",
                           u"the entry lacks " + AbsentTexts(*entry_) + u"; " + made.commands +
                               u": the error box says " + Quoted(box->text));
            return Add(Severity::Error, "error-box",
                       made.commands + u": the error box says " + Quoted(box->text));
        }
        // The error box has returned above, so the outcome holds a LinkDecision and std::get
        // succeeds. A decision to do nothing adds no finding here; Notes speaks for it.
        std::visit(Overloaded{
                       [](const NoAction&) {},
                       [&](const ShellCall& call) {
                           // The verb is tested first, so an exploring call is judged as a folder
                           // whether or not it has a directory. Of the other calls, one without a
                           // directory is taken for a web address and is not looked up on disk.
                           if (call.verb == u"explore") return Explored(made.commands, call.file);
                           if (!call.directory)
                               return Add(Severity::Note, "web-address",
                                          made.commands + u": the shell opens the web address " +
                                              Quoted(call.file));
                           CaseWarning(call.file);
                       },
                       [&](const MissingFileMessage& message) {
                           MissingDocument(made.commands, u"the document ", message.path,
                                           u"; the user is told: " + message.text);
                       },
                       [&](const DocumentSearchCall& search) {
                           // This decision does not tell whether the document exists, so the file
                           // test is asked here. The model merely explains a failure.
                           if (files_.FileExists(search.path)) return CaseWarning(search.path);
                           MissingDocument(made.commands,
                                           u"the word processor is to open the document ",
                                           search.path, u", so the word processor cannot open it");
                       },
                   },
                   std::get<LinkDecision>(*made.outcome));
    }

    // Runs once per key, after the outcomes have been weighed. The early return for a missing
    // entry also guards the uses of entry_ below it.
    void Notes(const LinkOutcomes& outcomes) {
        if (!entry_) {
            Add(Severity::Error, "unknown-key",
                u"no entry carries this key: \"exec\" and \"open\" do nothing");
            return;
        }
        // Both commands must do nothing: if "exec" does nothing but "open" explores a folder,
        // there is no note.
        if (DoesNothing(outcomes.exec) && DoesNothing(outcomes.open))
            Add(Severity::Note, "does-nothing",
                u"\"exec\" and \"open\" do nothing: its file and dir are empty");
        if (entry_->file && entry_->find && IsWebAddress(*entry_->file) && !entry_->find->empty())
            Add(Severity::Note, "ignored-find", u"a web address: its find text is ignored");
    }

private:
    const ProgramFolder& folder_;
    const FileSystem& files_;
    const std::u16string& key_;
    const std::optional<TableNode>& entry_;
    int line_;
    std::vector<Finding> findings_;
};

}  // namespace

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

// An absent directory reads as none without quotes, which keeps it apart from an empty one, shown
// as a pair of quotes.
std::u16string DescribeOutcome(const Outcome& outcome) {
    if (const auto* box = std::get_if<ErrorBox>(&outcome)) return u"error box: " + box->text;
    return std::visit(
        Overloaded{
            [](const NoAction&) -> std::u16string { return u"nothing"; },
            [](const ShellCall& call) -> std::u16string {
                return u"shell call: verb " + Quoted(call.verb) + u", file " + Quoted(call.file) +
                       u", directory " + (call.directory ? Quoted(*call.directory) : u"none");
            },
            [](const MissingFileMessage& message) -> std::u16string {
                return u"message box: " + message.text;
            },
            [](const DocumentSearchCall& search) -> std::u16string {
                return u"document search: " + Quoted(search.path) + u", text " +
                       Quoted(search.text);
            },
        },
        std::get<LinkDecision>(outcome));
}

std::vector<Finding> JudgeOutcomes(const ProgramFolder& folder, const FileSystem& files,
                                   const std::u16string& key,
                                   const std::optional<TableNode>& entry,
                                   const LinkOutcomes& outcomes) {
    Judge judge(folder, files, key, entry);
    for (const auto& made : Merged(outcomes)) judge.Weigh(made);
    judge.Notes(outcomes);
    return std::move(judge).Findings();
}

}  // namespace guide::links_tool
