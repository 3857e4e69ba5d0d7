/*
 * Holds one search's link to the word processor and tracks its visibility, so that a failed search
 * can undo the hiding. ConnectHidden must come before Application or Show, which use the object it
 * stores. The free functions unpack automation results and throw on an unexpected kind.
 */
#include "docsearch/word_application.h"

#include "docsearch/word_search.h"
#include "platform/exception.h"

namespace guide {
namespace {

[[noreturn]] void ThrowTypeMismatch() { throw Exception(u"Type mismatch"); }

}  // namespace

void WordApplication::ConnectHidden() {
    Automation::Connection connection =
        automation_.Connect(kWordApplicationClass, kWordApplicationInterface);
    application_ = std::move(connection.application);
    launched_ = connection.launched;
    // Must be read before the next line hides the application, or the earlier state would be lost.
    wasVisible_ = IsTrue(application_->Get(u"Visible"));
    application_->Put(u"Visible", false);
    hidden_ = true;
}

void WordApplication::Show() {
    application_->Put(u"Visible", true);
    hidden_ = false;
}

void WordApplication::RestoreVisibility() noexcept {
    // An instance that was already running invisibly is left that way.
    if (!hidden_ || !(wasVisible_ || launched_)) return;
    try {
        Show();
    } catch (...) {
    }
}

std::unique_ptr<AutomationObject> TakeObject(AutomationResult&& result) {
    auto* object = std::get_if<std::unique_ptr<AutomationObject>>(&result);
    // A null object reference counts as a mismatch too, so callers may use the result unchecked.
    if (!object || !*object) ThrowTypeMismatch();
    return std::move(*object);
}

bool IsTrue(const AutomationResult& result) {
    const auto* value = std::get_if<AutomationValue>(&result);
    if (value) {
        if (const auto* flag = std::get_if<bool>(value)) return *flag;
        // Any nonzero number is true, so both 1 and -1 pass.
        if (const auto* number = std::get_if<std::int32_t>(value)) return *number != 0;
    }
    ThrowTypeMismatch();
}

AutomationValue TakeValue(AutomationResult&& result) {
    auto* value = std::get_if<AutomationValue>(&result);
    if (!value) ThrowTypeMismatch();
    return std::move(*value);
}

}  // namespace guide
