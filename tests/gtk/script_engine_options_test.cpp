// The options the Linux edition gives its page's script engine through the environment,
// which its web process inherits, and a choice already in the environment standing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/script_engine_options.h"

namespace guide::gtk {
namespace {

// Restores the variables a test changes, as they were.
class SavedEnvironment {
public:
    explicit SavedEnvironment(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            const char* value = std::getenv(name.c_str());
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string Value(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

TEST(ScriptEngineOptions, SetIntoTheEnvironmentLeavingAUsersOwnChoice) {
    SavedEnvironment saved({"JSC_useWasmIPInt", "JSC_useWasmLLInt", "JSC_useOMGJIT"});
    ::unsetenv("JSC_useWasmIPInt");
    ::setenv("JSC_useWasmLLInt", "1", 1);
    ::unsetenv("JSC_useOMGJIT");

    SetScriptEngineOptions();

    EXPECT_EQ(Value("JSC_useWasmIPInt"), "0");
    EXPECT_EQ(Value("JSC_useWasmLLInt"), "1");
    EXPECT_EQ(Value("JSC_useOMGJIT"), "0");
}

}  // namespace
}  // namespace guide::gtk
