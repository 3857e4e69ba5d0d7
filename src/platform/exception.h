#pragma once

#include <exception>
#include <optional>
#include <string>

namespace guide {

// Every failure the program reports carries the text the user will see, in UTF-16.
class Exception : public std::exception {
public:
    explicit Exception(std::u16string message) : message_(std::move(message)) {}

    const std::u16string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return "guide::Exception"; }

private:
    std::u16string message_;
};

// Abort-type failure: ends the current operation silently, never shown to the user.
class EAbort : public Exception {
public:
    EAbort() : Exception(u"Operation aborted") {}
};

// A text that should have denoted a value of some kind and did not.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A failure's message (the innermost one where failures are nested), or nothing for an
// abort-type one.
std::optional<std::u16string> ExceptionMessage(std::exception_ptr failure);

// The text the application's exception handler shows for a failure, or nothing for an
// abort-type one. Nested failures are reported by their innermost message.
std::optional<std::u16string> ExceptionBoxText(std::exception_ptr failure);

// Dialog-box punctuation: a message whose last character sorts above "." gets a full stop.
std::u16string WithClosingFullStop(std::u16string message);

}  // namespace guide
