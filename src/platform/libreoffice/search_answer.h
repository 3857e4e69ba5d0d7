#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace guide {

// What the user is told when the document to search does not exist.
std::u16string MissingDocumentMessage(const std::u16string& documentPath);

// The box text for the Writer search helper's answer (its standard output), or nothing when
// the search went through, found or not. An answer the helper never gave (it died, or was
// cut off with the office) counts as the connection lost.
std::optional<std::u16string> SearchAnswerMessage(std::string_view answer);

}  // namespace guide
