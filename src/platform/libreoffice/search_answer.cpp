#include "platform/libreoffice/search_answer.h"

#include "platform/text.h"

namespace guide {
namespace {

constexpr char16_t kNotInstalled[] = u"LibreOffice не найден";
constexpr char16_t kBridgeLost[] = u"Связь с LibreOffice потеряна";

}  // namespace

std::u16string MissingDocumentMessage(const std::u16string& documentPath) {
    return u"Документ не найден: " + documentPath;
}

std::optional<std::u16string> SearchAnswerMessage(std::string_view answer) {
    const std::size_t lineEnd = answer.find('\n');
    const std::string_view word = answer.substr(0, lineEnd);
    // Not loaded: the office has told the user itself, or the user cancelled the load.
    if (word == "found" || word == "not-found" || word == "not-loaded") return std::nullopt;
    if (word == "not-installed") return kNotInstalled;
    if (word == "uno-error" && lineEnd != std::string_view::npos) {
        // The office's own message where it gives one.
        std::u16string message = WithoutTrailingStops(Utf8ToUtf16(answer.substr(lineEnd + 1)));
        if (!message.empty()) return message;
    }
    return kBridgeLost;
}

}  // namespace guide
