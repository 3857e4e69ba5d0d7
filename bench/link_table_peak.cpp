// One lookup in a table of the given shape, then the process's peak memory in KiB and the
// table's size in bytes, so that a script can set one beside the other. The table is written
// beforehand (by a first run) so that writing it is not counted.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include "link_tables.h"
#include "links/link_table.h"
#include "platform/text.h"

namespace {

long long PeakKiB() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    using namespace guide::bench;
    if (argc != 4 && argc != 3) {
        std::fprintf(stderr, "usage: link_table_peak write|lookup ENTRIES [GROUP-SIZE]\n");
        return 2;
    }
    const int entries = std::atoi(argv[2]);
    const TableShape shape{entries, argc == 4 ? std::atoi(argv[3]) : kGroupSize};
    const auto folder = TableFolder(shape);
    if (std::string(argv[1]) == "write") return 0;
    const auto files = guide::CreateFileSystem();
    const auto xml = guide::CreateXmlParser();
    // A table over the reader's size limit is refused: the peak is then that of the refusal.
    try {
        const guide::LinkEntry entry =
            guide::ReadLinkEntry(LastKey(shape), (folder / "").u16string(), *files, *xml);
        if (entry.file.empty()) return 1;
    } catch (const guide::EDOMParseError& refusal) {
        std::fprintf(stderr, "%d entries: refused: %s\n", entries,
                     guide::Utf16ToUtf8(refusal.Message()).c_str());
    }
    std::printf("%lld %llu\n", PeakKiB(),
                static_cast<unsigned long long>(std::filesystem::file_size(folder / "ident.xml")));
}
