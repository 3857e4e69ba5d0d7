/*
 * Writes the tables that the benchmarks read and gives the keys and names that go with them. A
 * table's shape determines its folder, so a finished table is found again and reused by later
 * runs. The key functions must follow the numbering used when writing, from key0 up to one below
 * the entry count.
 */
#include "link_tables.h"

#include <fstream>
#include <stdexcept>

namespace guide::bench {

std::filesystem::path TableFolder(const TableShape& shape) {
    const auto folder = std::filesystem::temp_directory_path() / "guide-bench" /
                        (std::to_string(shape.entries) + "-" + std::to_string(shape.groupSize));
    const auto table = folder / "ident.xml";
    if (std::filesystem::exists(table)) return folder;
    std::filesystem::create_directories(folder);
    // Written line by line, so that the benchmark's own memory stays small.
    const auto partial = folder / "ident.xml.partial";
    {
        std::ofstream out(partial, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>\n";
        for (int i = 0; i < shape.entries; ++i) {
            if (i % shape.groupSize == 0) out << "  <group>\n";
            const std::string n = std::to_string(i);
            out << "    <link arg=\"key" << n << "\" file=\"chapter" << n
                << ".doc\" dir=\"docs\" find=\"\xD0\xA0\xD0\xB0\xD0\xB7\xD0\xB4\xD0\xB5\xD0\xBB " << n
                << "\"/>\n";
            // The second test closes a last group that is not full: 10 entries in groups of 100
            // end at entry 9.
            if (i % shape.groupSize == shape.groupSize - 1 || i == shape.entries - 1)
                out << "  </group>\n";
        }
        out << "</table>\n";
        if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, table);
    return folder;
}

std::u16string FirstKey() { return u"key0"; }

std::u16string LastKey(const TableShape& shape) {
    const std::string n = std::to_string(shape.entries - 1);
    // Decimal digits are ASCII, so each char widens directly to one UTF-16 unit.
    return u"key" + std::u16string(n.begin(), n.end());
}

std::u16string AbsentKey() { return u"absent"; }

std::string ShapeName(const TableShape& shape) {
    // {100'000, 100'000} gives "100000/one-group", {100'000, 100} just "100000".
    return std::to_string(shape.entries) + (shape.groupSize == shape.entries ? "/one-group" : "");
}

}  // namespace guide::bench
