#include "commands.h"
#include "links/link_actions.h"

namespace guide::links_tool {
namespace {

Finding TableFinding(std::string kind, int line, std::u16string text) {
    return {Severity::Error, std::move(kind), line, std::nullopt, std::move(text)};
}

}  // namespace

ResolveReport ResolveKey(const ProgramFolder& folder, const std::u16string& key,
                         const Platform& platform) {
    ResolveReport report;
    report.key = key;
    JudgedFiles files(folder, platform.files);
    JudgedParser parser(folder, platform.xml);
    // The program's own actions decide; the table is read here only to tell where they looked.
    report.actions = RecordLinkActions(key, folder.Text(), files, parser);
    const std::u16string table = folder.Text() + kLinkTableName;
    if (!files.FileExists(table)) {
        report.findings.push_back(TableFinding(
            "missing-table", 0, Quoted(table) + u" is missing: \"exec\" and \"open\" do nothing"));
        return report;
    }
    try {
        report.entry = FindTableEntry(parser, table, key);
    } catch (const Exception& error) {
        const auto* parse = dynamic_cast<const EDOMParseError*>(&error);
        report.unreadable = true;
        report.findings.push_back(TableFinding("parse-error", parse ? parse->Line() : 0,
                                               u"the table cannot be read"));
        return report;
    }
    if (report.entry) {
        try {
            report.texts = EntryTexts(*report.entry);
            report.documentPath = DocumentPath(folder.Text(), *report.texts);
            report.folderPath = FolderPath(folder.Text(), *report.texts);
        } catch (const EVariantTypeCastError&) {
            // The actions' error box says what the user sees.
        }
    }
    report.findings = JudgeActions(folder, key, report.entry, report.actions);
    return report;
}

}  // namespace guide::links_tool
