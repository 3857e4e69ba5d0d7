#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace guide {

// An optional argument left out: the server applies its own default.
struct Omitted {
    bool operator==(const Omitted&) const = default;
};

// What a late-bound call is given: a text, a boolean, a 32-bit integer or nothing.
using AutomationValue = std::variant<Omitted, std::u16string, bool, std::int32_t>;

class AutomationObject;

// What a late-bound call gives back: a value (Omitted when the call returned nothing) or an
// object, held until the result is dropped.
using AutomationResult = std::variant<AutomationValue, std::unique_ptr<AutomationObject>>;

// An automation server's object reached by member name. Every failure throws a
// guide::Exception whose message is the one the user will see.
class AutomationObject {
public:
    virtual ~AutomationObject() = default;

    virtual AutomationResult Get(std::u16string_view property) = 0;
    virtual void Put(std::u16string_view property, const AutomationValue& value) = 0;
    // Arguments in the order of the member's parameter list.
    virtual AutomationResult Call(std::u16string_view method,
                                  const std::vector<AutomationValue>& arguments = {}) = 0;

    // The same object through another of its interfaces, given as "{...}"; throws
    // "Interface not supported" when the object refuses it.
    virtual std::unique_ptr<AutomationObject> Query(std::u16string_view interfaceId) = 0;
};

// Attaching to an automation server's application object, or starting one.
class Automation {
public:
    virtual ~Automation() = default;

    struct Connection {
        std::unique_ptr<AutomationObject> application;
        bool launched;  // no running instance was found, so this one was created
    };

    // A running instance of the class if there is one, else a new one; in both cases through
    // the interface asked for. Throws when the server can be neither found nor created, or
    // when it refuses the interface.
    virtual Connection Connect(std::u16string_view classId, std::u16string_view interfaceId) = 0;
};

}  // namespace guide
