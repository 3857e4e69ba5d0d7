#pragma once

#include <memory>

#include "platform/automation.h"

namespace guide {

// One search's connection to the word processor's application object. It connects on first
// use and remembers how it found the application, so that a failed search never leaves the
// user's word processor, or one it launched, invisible. It never tells the word processor
// to quit.
class WordApplication {
public:
    explicit WordApplication(Automation& automation) : automation_(automation) {}
    WordApplication(const WordApplication&) = delete;
    WordApplication& operator=(const WordApplication&) = delete;

    // Attaches to a running instance or launches one, notes whether it was visible, hides it.
    void ConnectHidden();

    AutomationObject& Application() { return *application_; }

    void Show();

    // After a failure: shows the application again if this search hid it while it was
    // visible, or launched it. A failure of that attempt is ignored: the first one is shown.
    void RestoreVisibility() noexcept;

    // Drops the reference to the application object; the word processor goes on running.
    void Disconnect() noexcept { application_.reset(); }

private:
    Automation& automation_;
    std::unique_ptr<AutomationObject> application_;
    bool launched_ = false;
    bool wasVisible_ = false;
    bool hidden_ = false;
};

// A result taken as an object, or as a boolean; any other kind is a type mismatch.
std::unique_ptr<AutomationObject> TakeObject(AutomationResult&& result);
bool IsTrue(const AutomationResult& result);
AutomationValue TakeValue(AutomationResult&& result);

}  // namespace guide
