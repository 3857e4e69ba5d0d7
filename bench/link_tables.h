#pragma once

#include <filesystem>
#include <string>

namespace guide::bench {

// A link table written for the benchmarks: `entries` entries in groups of `groupSize`,
// keyed "key0" to "key<entries - 1>", each line much like a real table's.
struct TableShape {
    int entries;
    int groupSize;
};

inline constexpr int kSizes[] = {10, 1'000, 100'000, 400'000};
inline constexpr int kGroupSize = 100;
inline constexpr TableShape kOneGroup = {100'000, 100'000};

// The folder holding the shape's ident.xml, written on first use under the temporary folder.
std::filesystem::path TableFolder(const TableShape& shape);

std::u16string FirstKey();
std::u16string LastKey(const TableShape& shape);
std::u16string AbsentKey();

// The benchmark's name for a shape: "<entries>" or "<entries>/one-group".
std::string ShapeName(const TableShape& shape);

}  // namespace guide::bench
