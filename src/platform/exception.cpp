/*
 * Turns a failure of whatever type into the text for the user, or into nothing for an abort. The
 * nesting is unwrapped first and the type read only then, so an abort wrapped in another failure
 * stays silent too.
 */
#include "platform/exception.h"

#include "platform/text.h"

namespace guide {
namespace {

std::exception_ptr Innermost(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::nested_exception& outer) {
        // A nested_exception made while nothing was being handled holds a null pointer; the
        // failure itself is then the innermost.
        if (outer.nested_ptr()) return Innermost(outer.nested_ptr());
    } catch (...) {
    }
    return failure;
}

// Only whether it is an abort, and its message: nothing else of a failure is ever shown.
std::optional<std::u16string> MessageOf(std::exception_ptr failure) {
    // Derived types are caught before their bases: placed after Exception, the EAbort handler
    // would never be reached.
    try {
        std::rethrow_exception(failure);
    } catch (const EAbort&) {
        return std::nullopt;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return Utf8ToUtf16(e.what());
    } catch (...) {
        return u"Неизвестная ошибка";
    }
}

}  // namespace

std::u16string WithClosingFullStop(std::u16string message) {
    // "Done" becomes "Done.", while "Done!" stays, as "!" sorts below ".".
    if (!message.empty() && message.back() > u'.') message += u'.';
    return message;
}

std::optional<std::u16string> ExceptionMessage(std::exception_ptr failure) {
    return MessageOf(Innermost(failure));
}

std::optional<std::u16string> ExceptionBoxText(std::exception_ptr failure) {
    auto message = ExceptionMessage(failure);
    if (!message) return std::nullopt;
    return WithClosingFullStop(std::move(*message));
}

}  // namespace guide
