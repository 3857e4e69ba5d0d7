#include "platform/xml.h"

#include "platform/text.h"

namespace guide {
namespace {

constexpr std::size_t kShownLineText = 40;

// "%s%s%s: %d%s%s": reason, line break, "Line", number, line break, start of the line.
std::u16string ParseErrorMessage(const std::u16string& reason, int line,
                                 const std::u16string& lineText) {
    return reason + u"\r\nLine: " + DecimalText(line) + u"\r\n" +
           lineText.substr(0, kShownLineText);
}

}  // namespace

EDOMParseError::EDOMParseError(std::u16string reason, int line, std::u16string lineText)
    : Exception(ParseErrorMessage(reason, line, lineText)),
      reason_(std::move(reason)),
      line_(line),
      lineText_(std::move(lineText)) {}

}  // namespace guide
