#include "findings.h"

#include "links/link_actions.h"

namespace guide::links_tool {
namespace {

// The commands that made one and the same action.
struct Made {
    Action action;
    std::u16string commands;
};

std::vector<Made> Merged(const LinkActions& actions) {
    std::vector<Made> made;
    for (const auto& action : actions.exec) made.push_back({action, u"\"exec\""});
    for (const auto& action : actions.open) {
        if (!made.empty() && made.front().action == action) made.front().commands += u" and \"open\"";
        else made.push_back({action, u"\"open\""});
    }
    return made;
}

// Why a path does not name what the action needs, as a clause after the path.
std::u16string Why(const FoundPath& found) {
    if (found.kind == FoundPath::Kind::Invalid) {
        const std::u16string character(1, found.invalidCharacter);
        return u"can never work, for Windows allows no " + Quoted(character) +
               u" in a path below the program folder" +
               (character == u":" ? u" (a drive letter there names nothing)" : u"");
    }
    if (found.kind == FoundPath::Kind::File) return u"is a file, not a folder";
    if (found.kind == FoundPath::Kind::Folder) return u"is a folder, not a file";
    if (found.missingName.empty()) return u"does not exist";
    return u"does not exist (no " + Quoted(found.missingName) + u" in " +
           (found.missingIn.empty() ? u"the program folder" : Quoted(found.missingIn)) + u")";
}

std::string KindOf(const FoundPath& found, const char* missing) {
    switch (found.kind) {
        case FoundPath::Kind::Invalid: return "invalid-path";
        case FoundPath::Kind::File: return "not-a-folder";
        case FoundPath::Kind::Folder: return "not-a-file";
        case FoundPath::Kind::Nothing: break;
    }
    return missing;
}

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

class Judge {
public:
    Judge(const ProgramFolder& folder, const std::u16string& key,
          const std::optional<TableNode>& entry)
        : folder_(folder), key_(key), entry_(entry), line_(entry ? entry->line : 0) {}

    std::vector<Finding> Findings() && { return std::move(findings_); }

    void Add(Severity severity, std::string kind, std::u16string text) {
        findings_.push_back({severity, std::move(kind), line_, key_, std::move(text)});
    }

    void CaseWarning(const std::u16string& path, const FoundPath& found) {
        if (found.caseDiffers)
            Add(Severity::Warning, "letter-case",
                Quoted(path) + u" is found, but its names differ in letter case on disk: " +
                    Quoted(found.onDisk));
    }

    // An action on a path that must name a file or a folder; role names the path.
    void Target(const std::u16string& commands, const std::u16string& role,
                const std::u16string& path, FoundPath::Kind wanted, const char* missing,
                const std::u16string& consequence) {
        const FoundPath found = folder_.LookUp(path);
        if (found.kind == wanted) return CaseWarning(path, found);
        Add(Severity::Error, KindOf(found, missing),
            commands + u": " + role + Quoted(path) + u", which " + Why(found) + consequence);
    }

    void Weigh(const Made& made) {
        const Action& a = made.action;
        switch (a.kind) {
            case Action::Kind::Shell:
                if (a.verb == u"explore")
                    return Target(made.commands, u"the shell explores the folder ", a.file,
                                  FoundPath::Kind::Folder, "missing-folder", u"");
                if (!a.directory)
                    return Add(Severity::Note, "web-address",
                               made.commands + u": the shell opens the web address " + Quoted(a.file));
                return CaseWarning(a.file, folder_.LookUp(a.file));
            case Action::Kind::Message:
                return Target(made.commands, u"the document ", a.file,
                              FoundPath::Kind::File, "missing-document",
                              u"; the user is told: " + a.text);
            case Action::Kind::Search:
                return Target(made.commands, u"the word processor is to open the document ", a.file,
                              FoundPath::Kind::File, "missing-document",
                              u", so the word processor cannot open it");
            case Action::Kind::ErrorBox:
                if (entry_ && !AbsentTexts(*entry_).empty())
                    return Add(Severity::Error, "missing-attribute",
                               u"the entry lacks " + AbsentTexts(*entry_) + u"; " + made.commands +
                                   u": the error box says " + Quoted(a.text));
                return Add(Severity::Error, "error-box", made.commands + u": the error box says " + Quoted(a.text));
        }
    }

    void Notes(const LinkActions& actions) {
        if (!entry_) {
            Add(Severity::Error, "unknown-key", u"no entry carries this key: \"exec\" and \"open\" do nothing");
            return;
        }
        if (actions.exec.empty() && actions.open.empty())
            Add(Severity::Note, "does-nothing", u"\"exec\" and \"open\" do nothing: its file and dir are empty");
        if (entry_->file && entry_->find && IsWebAddress(*entry_->file) && !entry_->find->empty())
            Add(Severity::Note, "ignored-find", u"a web address: its find text is ignored");
    }

private:
    const ProgramFolder& folder_;
    const std::u16string& key_;
    const std::optional<TableNode>& entry_;
    int line_;
    std::vector<Finding> findings_;
};

}  // namespace

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

std::u16string DescribeAction(const Action& action) {
    switch (action.kind) {
        case Action::Kind::Shell:
            return u"shell call: verb " + Quoted(action.verb) + u", file " + Quoted(action.file) +
                   u", directory " + (action.directory ? Quoted(*action.directory) : u"none");
        case Action::Kind::Message: return u"message box: " + action.text;
        case Action::Kind::ErrorBox: return u"error box: " + action.text;
        case Action::Kind::Search:
            return u"document search: " + Quoted(action.file) + u", text " + Quoted(action.text);
    }
    return {};
}

std::vector<Finding> JudgeActions(const ProgramFolder& folder, const std::u16string& key,
                                  const std::optional<TableNode>& entry,
                                  const LinkActions& actions) {
    Judge judge(folder, key, entry);
    for (const auto& made : Merged(actions)) judge.Weigh(made);
    judge.Notes(actions);
    return std::move(judge).Findings();
}

}  // namespace guide::links_tool
