/*
 * Looks up one key as the program would and reports what "exec" and "open" would do with it.
 * ResolveKey tests for the table, finds the entry, decides the outcomes and judges them, in that
 * order. It returns early when the table is missing or cannot be read, and the fields of the later
 * steps then keep their initial values.
 */
#include "commands.h"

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
    const FileSystem& files = folder.FileTest(platform.files);
    // The lookup's steps as the program takes them: no table, nothing happens.
    const std::u16string table = folder.Text() + kLinkTableName;
    if (!files.FileExists(table)) {
        report.findings.push_back(TableFinding(
            "missing-table", 0, Quoted(table) + u" is missing: \"exec\" and \"open\" do nothing"));
        return report;
    }
    try {
        report.entry = FindTableEntry(platform.xml, folder.LoadPath(table), key);
    } catch (const Exception& error) {
        const auto* parse = dynamic_cast<const EDOMParseError*>(&error);
        // Both commands read the same table, so the same error box stands for each of them.
        const ErrorBox box{ExceptionBoxText(std::current_exception()).value_or(u"")};
        report.outcomes = {box, box};
        report.unreadable = true;
        report.findings.push_back(TableFinding("parse-error", parse ? parse->Line() : 0,
                                               u"the table cannot be read"));
        return report;
    }
    if (report.entry) {
        // Decided before the texts are built, so the outcomes stand even when EntryTexts throws,
        // as it does for an entry without "dir". The texts and both paths then stay unset.
        report.outcomes = DecideForEntry(key, *report.entry, folder, files);
        try {
            report.texts = EntryTexts(*report.entry);
            report.documentPath = DocumentPath(folder.Text(), *report.texts, PathStyle::Windows);
            report.folderPath = FolderPath(folder.Text(), *report.texts, PathStyle::Windows);
        } catch (const EVariantTypeCastError&) {
            // The outcomes' error box says what the user sees.
        }
    }
    // This also runs for a key without an entry: the outcomes then keep their initial values, and
    // the judgement still gets the empty entry to report on.
    report.findings = JudgeOutcomes(folder, files, key, report.entry, report.outcomes);
    return report;
}

}  // namespace guide::links_tool
