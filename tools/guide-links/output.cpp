/*
 * Renders the check, resolve and movie reports, as lines for people or as one JSON object for
 * scripts. The text functions build UTF-16 lines and pass them through Line, which makes control
 * characters visible and converts to UTF-8. The JSON functions drive a JsonWriter from start to
 * end and write null where a value is unknown or absent. Both forms share nothing but the reports,
 * so a new field has to be added to each. The exit status appears in the JSON of the check and
 * resolve reports.
 */
#include "output.h"

#include "json.h"
#include "platform/text.h"

namespace guide::links_tool {
namespace {

const char16_t* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error: return u"error";
        case Severity::Warning: return u"warning";
        case Severity::Note: return u"note";
    }
    // Reached only by a value outside the enumeration.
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

// Takes four bits at a time, highest first, padded with zeros to the given number of digits. For
// 0x1B and two digits the shifts are 4 and 0, giving "1B"; for 0x85 and four digits they run 12,
// 8, 4, 0, giving "0085".
std::u16string Hex(char16_t c, int digits) {
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string hex;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) hex += kDigits[(c >> shift) & 0xF];
    return hex;
}

// Texts for people keep to one line: the line breaks of the program's messages are shown,
// and no other control character reaches the terminal (an escape sequence in a table could
// set its title or clear it).
std::string Line(std::u16string text) {
    std::u16string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The carriage return of a CR LF pair is dropped and the line feed prints the arrow, so a
        // pair shows one arrow, not two. A lone CR or LF gets an arrow of its own.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        if (c == u'\r' || c == u'\n') shown += u" \u21B5 ";
        else if (c < 0x20 || c == 0x7F) shown += u"\\x" + Hex(c, 2);
        else if (c >= 0x80 && c <= 0x9F) shown += u"\\u{" + Hex(c, 4) + u"}";
        else shown += c;
    }
    return Utf16ToUtf8(shown) + "\n";
}

// The severity serves as the index, so Error, Warning and Note must keep the values 0, 1 and 2.
// One error and two notes read "1 error, 0 warnings, 2 notes".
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
        // A line of 0 means unknown and becomes null, so a script cannot mistake it for a real
        // line.
        if (finding.line > 0) json.Number(finding.line);
        else json.Null();
        json.Key("key").OptionalString(finding.key);
        json.Key("file").String(finding.inMovie ? u"movie" : u"table");
        json.Key("message").String(finding.text);
        json.EndObject();
    }
    json.EndArray();
}

// One JSON object per thing a command does: an empty array when it does nothing.
void WriteOutcome(JsonWriter& json, const char* command, const Outcome& outcome) {
    // The array holds at most one object, whose "call" member tells which other members to expect.
    json.Key(command).BeginArray();
    if (const auto* box = std::get_if<ErrorBox>(&outcome)) {
        json.BeginObject().Key("call").String(u"error-box").Key("text").String(box->text).EndObject();
    } else {
        // A decision to do nothing writes no object, which leaves the array empty. The error box
        // was handled above, so std::get finds a LinkDecision.
        std::visit(Overloaded{
                       [](const NoAction&) {},
                       [&](const ShellCall& call) {
                           json.BeginObject().Key("call").String(u"shell");
                           json.Key("verb").String(call.verb).Key("file").String(call.file);
                           json.Key("directory").OptionalString(call.directory).EndObject();
                       },
                       [&](const MissingFileMessage& message) {
                           json.BeginObject().Key("call").String(u"message");
                           json.Key("text").String(message.text).EndObject();
                       },
                       [&](const DocumentSearchCall& search) {
                           json.BeginObject().Key("call").String(u"document-search");
                           json.Key("path").String(search.path);
                           json.Key("text").String(search.text).EndObject();
                       },
                   },
                   std::get<LinkDecision>(outcome));
    }
    json.EndArray();
}

// Keeps a missing attribute apart from an empty one: the first reads file absent, the second file
// "".
std::u16string Attribute(const char16_t* name, const std::optional<std::u16string>& value) {
    return std::u16string(name) + u" " + (value ? Quoted(*value) : u"absent");
}

}  // namespace

// Findings about the movie are listed under the movie's path, the others under the table's. The
// line of counts comes last, even when there are no findings.
std::string CheckText(const CheckReport& report) {
    std::string text;
    for (const auto& finding : report.findings)
        text += Line(FindingLine(finding.inMovie ? report.movie : report.table, finding));
    return text + Counts(report.findings);
}

std::string CheckJson(const CheckReport& report) {
    JsonWriter json;
    json.BeginObject();
    json.Key("table").String(report.table);
    json.Key("movie");
    // An empty path means there is no movie, which scripts see as null.
    if (report.movie.empty()) json.Null();
    else json.String(report.movie);
    // Worked out from the same findings that are written below, so the two agree.
    json.Key("status").Number(ExitStatus(report.findings, report.unreadable));
    WriteFindings(json, report.findings);
    json.EndObject();
    return json.Text() + "\n";
}

// The table's path is a parameter because ResolveReport does not carry it; it heads the lines of
// the findings. With no entry and no texts, the output starts at the "exec" line.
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
        // A web address is no path below the folder, so the document path is left out for it. The
        // folder path is still shown.
        if (!IsWebAddress(report.texts->file))
            text += Line(u"document path: " + report.documentPath);
        text += Line(u"folder path: " + report.folderPath);
    }
    text += Line(u"exec: " + DescribeOutcome(report.outcomes.exec));
    text += Line(u"open: " + DescribeOutcome(report.outcomes.open));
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
    // Depends on the lookup alone, so unlike ResolveText this writes the document path for a web
    // address too.
    if (report.texts) json.String(report.documentPath);
    else json.Null();
    json.Key("folderPath");
    if (report.texts) json.String(report.folderPath);
    else json.Null();
    WriteOutcome(json, "exec", report.outcomes.exec);
    WriteOutcome(json, "open", report.outcomes.open);
    WriteFindings(json, report.findings);
    json.EndObject();
    return json.Text() + "\n";
}

// Arguments are quoted and (computed) is not, so an argument that really reads "(computed)" can be
// told from one built while the movie plays. Command names stand without quotes.
std::string MovieText(const MovieReport& report) {
    std::string text;
    for (const auto& sent : report.commands)
        text += Line(sent.where + u": " + sent.command.value_or(u"(computed)") + u" " +
                     (sent.argument ? Quoted(*sent.argument) : u"(computed)"));
    return text;
}

std::string MovieJson(const MovieReport& report) {
    JsonWriter json;
    json.BeginObject();
    json.Key("movie").String(report.path);
    json.Key("version").Number(report.version);
    // A movie that sends nothing gives an empty array, not null.
    json.Key("commands").BeginArray();
    for (const auto& sent : report.commands) {
        json.BeginObject();
        json.Key("where").String(sent.where);
        json.Key("command").OptionalString(sent.command);  // null: computed
        json.Key("argument").OptionalString(sent.argument);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Text() + "\n";
}

}  // namespace guide::links_tool
