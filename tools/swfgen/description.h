#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "movie.h"

namespace guide::swfgen {

// What is wrong with a description, as "file:line: what" (or "file: what" for the whole).
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(const std::string& file, int line, const std::string& what);
    int Line() const { return line_; }  // 0 for the description as a whole

private:
    int line_;
};

// Reads a movie description (UTF-8 text, one statement a line); file names it in errors.
Movie ReadDescription(std::string_view text, const std::string& file);

}  // namespace guide::swfgen
