#include "output.h"

#include "json.h"
#include "links/link_actions.h"
#include "platform/text.h"

namespace guide::links_tool {
namespace {

const char16_t* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error: return u"error";
        case Severity::Warning: return u"warning";
        case Severity::Note: return u"note";
    }
    return u"";
}

// "table:line: severity: key "k": text", compiler-style; the line is left out when unknown.
std::u16string FindingLine(const std::u16string& table, const Finding& finding) {
    std::u16string line = table;
    if (finding.line > 0) {
        // Appended piece by piece: GCC 12 warns falsely on literal + temporary here.
        line += u':';
        line += DecimalText(finding.line);
    }
    line += u": " + std::u16string(SeverityName(finding.severity)) + u": ";
    if (finding.key) line += u"key " + Quoted(*finding.key) + u": ";
    return line + finding.text;
}

// Texts for people keep to one line: the line breaks of the program's messages are shown.
std::string Line(std::u16string text) {
    std::u16string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        if (text[i] == u'\r' || text[i] == u'\n') shown += u" \u21B5 ";
        else shown += text[i];
    }
    return Utf16ToUtf8(shown) + "\n";
}

std::string Counts(const std::vector<Finding>& findings) {
    int counts[3] = {0, 0, 0};
    for (const auto& finding : findings) ++counts[static_cast<int>(finding.severity)];
    auto count = [](int n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    return count(counts[0], "error") + ", " + count(counts[1], "warning") + ", " +
           count(counts[2], "note") + "\n";
}

void WriteFindings(JsonWriter& json, const std::vector<Finding>& findings) {
    json.Key("findings").BeginArray();
    for (const auto& finding : findings) {
        json.BeginObject();
        json.Key("severity").String(SeverityName(finding.severity));
        json.Key("kind").String(Utf8ToUtf16(finding.kind));
        json.Key("line");
        if (finding.line > 0) json.Number(finding.line);
        else json.Null();
        json.Key("key").OptionalString(finding.key);
        json.Key("message").String(finding.text);
        json.EndObject();
    }
    json.EndArray();
}

void WriteActions(JsonWriter& json, const char* command, const std::vector<Action>& actions) {
    json.Key(command).BeginArray();
    for (const auto& action : actions) {
        json.BeginObject();
        switch (action.kind) {
            case Action::Kind::Shell:
                json.Key("call").String(u"shell");
                json.Key("verb").String(action.verb);
                json.Key("file").String(action.file);
                json.Key("directory").OptionalString(action.directory);
                break;
            case Action::Kind::Message:
                json.Key("call").String(u"message");
                json.Key("text").String(action.text);
                break;
            case Action::Kind::ErrorBox:
                json.Key("call").String(u"error-box");
                json.Key("text").String(action.text);
                break;
            case Action::Kind::Search:
                json.Key("call").String(u"document-search");
                json.Key("path").String(action.file);
                json.Key("text").String(action.text);
                break;
        }
        json.EndObject();
    }
    json.EndArray();
}

std::u16string ActionsText(const std::vector<Action>& actions) {
    return actions.empty() ? u"nothing" : DescribeAction(actions.front());
}

std::u16string Attribute(const char16_t* name, const std::optional<std::u16string>& value) {
    return std::u16string(name) + u" " + (value ? Quoted(*value) : u"absent");
}

}  // namespace

std::string CheckText(const CheckReport& report) {
    std::string text;
    for (const auto& finding : report.findings) text += Line(FindingLine(report.table, finding));
    return text + Counts(report.findings);
}

std::string CheckJson(const CheckReport& report) {
    JsonWriter json;
    json.BeginObject();
    json.Key("table").String(report.table);
    json.Key("status").Number(ExitStatus(report.findings, report.unreadable));
    WriteFindings(json, report.findings);
    json.EndObject();
    return json.Text() + "\n";
}

std::string ResolveText(const ResolveReport& report, const std::u16string& table) {
    std::string text;
    if (report.entry) {
        const TableNode& entry = *report.entry;
        text += Line(u"key " + Quoted(report.key) + u": the entry" +
                     (entry.line > 0 ? u" on line " + DecimalText(entry.line) : u"") + u": " +
                     Attribute(u"file", entry.file) + u", " + Attribute(u"dir", entry.dir) +
                     u", " + Attribute(u"find", entry.find));
    }
    if (report.texts) {
        if (!IsWebAddress(report.texts->file))
            text += Line(u"document path: " + report.documentPath);
        text += Line(u"folder path: " + report.folderPath);
    }
    text += Line(u"exec: " + ActionsText(report.actions.exec));
    text += Line(u"open: " + ActionsText(report.actions.open));
    for (const auto& finding : report.findings) text += Line(FindingLine(table, finding));
    return text;
}

std::string ResolveJson(const ResolveReport& report) {
    JsonWriter json;
    json.BeginObject();
    json.Key("key").String(report.key);
    json.Key("status").Number(ExitStatus(report.findings, report.unreadable));
    json.Key("entry");
    if (report.entry) {
        json.BeginObject();
        json.Key("line");
        if (report.entry->line > 0) json.Number(report.entry->line);
        else json.Null();
        json.Key("file").OptionalString(report.entry->file);
        json.Key("dir").OptionalString(report.entry->dir);
        json.Key("find").OptionalString(report.entry->find);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("documentPath");
    if (report.texts) json.String(report.documentPath);
    else json.Null();
    json.Key("folderPath");
    if (report.texts) json.String(report.folderPath);
    else json.Null();
    WriteActions(json, "exec", report.actions.exec);
    WriteActions(json, "open", report.actions.open);
    WriteFindings(json, report.findings);
    json.EndObject();
    return json.Text() + "\n";
}

}  // namespace guide::links_tool
