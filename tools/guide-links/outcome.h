#pragma once

#include <string>
#include <variant>

#include "links/link_decision.h"

namespace guide::links_tool {

// The box the application's handler shows when the lookup itself fails.
struct ErrorBox {
    std::u16string text;

    friend bool operator==(const ErrorBox&, const ErrorBox&) = default;
};

// What one command does with a key: the program's decision, or the error box its lookup
// ends in.
using Outcome = std::variant<LinkDecision, ErrorBox>;

struct LinkOutcomes {
    Outcome exec;
    Outcome open;
};

}  // namespace guide::links_tool
