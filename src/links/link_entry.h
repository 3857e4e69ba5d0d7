#pragma once

#include <string>

namespace guide {

// One resolved link of the link table; all three texts are empty when the table is missing
// or holds no entry for the key.
struct LinkEntry {
    std::u16string file;
    std::u16string dir;
    std::u16string find;

    friend bool operator==(const LinkEntry&, const LinkEntry&) = default;
};

}  // namespace guide
