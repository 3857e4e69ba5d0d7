#pragma once

// A scripted word processor behind the automation interface. Each object is named by its role
// in a search; every call goes into the shared log as the word processor would see it:
//   Application.Visible                        a property read
//   Application.Visible = false                a property write
//   Documents.Open("C:\a.doc", true, <omitted>) a method call; texts quoted, booleans and
//                                              integers bare, omitted arguments marked
// A failure is scripted by the start of the line it should fail; a member's result can be
// scripted by its name.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/exception.h"
#include "platform/text.h"

namespace guide::testing {

inline std::string ArgumentText(const AutomationValue& value) {
    struct Visitor {
        std::string operator()(Omitted) const { return "<omitted>"; }
        std::string operator()(const std::u16string& text) const {
            return "\"" + Utf16ToUtf8(text) + "\"";
        }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(std::int32_t number) const { return std::to_string(number); }
    };
    return std::visit(Visitor{}, value);
}

class FakeAutomation final : public Automation {
public:
    explicit FakeAutomation(std::vector<std::string>& log) : log_(log) {}

    // The word processor's state as the search finds it.
    bool running = false;  // a running instance is there to attach to
    bool visible = false;
    bool found = true;
    AutomationValue windowState = std::int32_t{0};

    // Lines that fail, by their start, with the message of the failure.
    std::map<std::string, std::u16string> failures;
    // Members that give this value instead of their own result (an integer "Found", say,
    // or Omitted: nothing, as the platform gives for a null object).
    std::map<std::string, AutomationValue> values;
    // Members that give an object that is not there.
    std::set<std::string> emptyObjects;
    // Objects alive, by role; and the roles released, in order.
    std::map<std::string, int> live;
    std::vector<std::string> released;

    Connection Connect(std::u16string_view classId, std::u16string_view interfaceId) override {
        Record("connect " + Utf16ToUtf8(std::u16string(classId)) + " " +
               Utf16ToUtf8(std::u16string(interfaceId)));
        const bool launched = !running;
        running = true;
        return {Make("Application"), launched};
    }

private:
    class Object final : public AutomationObject {
    public:
        Object(FakeAutomation& word, std::string role) : word_(word), role_(std::move(role)) {
            ++word_.live[role_];
        }
        ~Object() override {
            --word_.live[role_];
            word_.released.push_back(role_);
            if (role_ == "Application") word_.log_.push_back("release Application");
        }

        AutomationResult Get(std::u16string_view property) override {
            const std::string member = Member(property);
            word_.Record(member);
            if (auto scripted = word_.Scripted(member)) return std::move(*scripted);
            if (member == "Application.Visible") return AutomationValue{word_.visible};
            if (member == "Application.WindowState") return word_.windowState;
            if (member == "Find.Found") return AutomationValue{word_.found};
            if (member == "Application.Documents") return word_.Make("Documents");
            if (member == "Application.ActiveDocument") return word_.Make("Document");
            if (member == "Range.Find") return word_.Make("Find");
            if (member == "Find.Parent") return word_.Make("Parent");
            return AutomationValue{};
        }

        void Put(std::u16string_view property, const AutomationValue& value) override {
            const std::string member = Member(property);
            word_.Record(member + " = " + ArgumentText(value));
            if (member == "Application.Visible") word_.visible = std::get<bool>(value);
            if (member == "Application.WindowState") word_.windowState = value;
        }

        AutomationResult Call(std::u16string_view method,
                              const std::vector<AutomationValue>& arguments) override {
            const std::string member = Member(method);
            std::string line = member + "(";
            for (std::size_t i = 0; i < arguments.size(); ++i) {
                line += (i ? ", " : "") + ArgumentText(arguments[i]);
            }
            word_.Record(line + ")");
            if (auto scripted = word_.Scripted(member)) return std::move(*scripted);
            if (member == "Documents.Open") return word_.Make("OpenedDocument");
            if (member == "Document.Range") return word_.Make("Range");
            return AutomationValue{};
        }

        std::unique_ptr<AutomationObject> Query(std::u16string_view interfaceId) override {
            word_.Record(role_ + ".Query " + Utf16ToUtf8(std::u16string(interfaceId)));
            return word_.Make("FoundRange");
        }

    private:
        std::string Member(std::u16string_view name) const {
            return role_ + "." + Utf16ToUtf8(std::u16string(name));
        }
        FakeAutomation& word_;
        std::string role_;
    };

    std::optional<AutomationResult> Scripted(const std::string& member) const {
        if (emptyObjects.count(member)) return std::unique_ptr<AutomationObject>();
        const auto value = values.find(member);
        if (value != values.end()) return value->second;
        return std::nullopt;
    }

    std::unique_ptr<AutomationObject> Make(std::string role) {
        return std::make_unique<Object>(*this, std::move(role));
    }

    void Record(const std::string& line) {
        log_.push_back(line);
        for (const auto& [start, message] : failures) {
            if (line.rfind(start, 0) == 0) throw Exception(message);
        }
    }

    std::vector<std::string>& log_;
};

}  // namespace guide::testing
