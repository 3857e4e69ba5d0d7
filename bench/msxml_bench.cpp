// The lookup on the Windows back end against MSXML's own load of the same file. Google
// Benchmark is not built for MinGW, so this keeps to its method by hand: a warm-up run, then
// repetitions for at least half a second, the median reported in its JSON form.

#include <windows.h>
#include <msxml2.h>
#include <wrl/client.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "link_tables.h"
#include "links/link_table.h"

namespace guide::bench {
namespace {

using Microsoft::WRL::ComPtr;

constexpr CLSID CLSID_DOMDocument60 = {
    0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};

// MSXML alone: a document, loaded synchronously, then released.
void MsxmlLoad(const std::wstring& path) {
    ComPtr<IXMLDOMDocument> document;
    if (FAILED(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IXMLDOMDocument,
                                reinterpret_cast<void**>(document.GetAddressOf()))))
        std::abort();
    document->put_async(VARIANT_FALSE);
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(path.c_str());
    VARIANT_BOOL loaded = VARIANT_FALSE;
    document->load(source, &loaded);
    VariantClear(&source);
    if (loaded != VARIANT_TRUE) std::abort();
}

double MedianMilliseconds(const std::function<void()>& run) {
    using Clock = std::chrono::steady_clock;
    run();
    std::vector<double> times;
    const auto start = Clock::now();
    while (times.size() < 3 || Clock::now() - start < std::chrono::milliseconds(500)) {
        const auto before = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace
}  // namespace guide::bench

// Optional argument: the largest table size to run (the smoke run gives 10).
int main(int argc, char** argv) {
    using namespace guide::bench;
    const int largest = argc > 1 ? std::atoi(argv[1]) : kSizes[std::size(kSizes) - 1];
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const auto files = guide::CreateFileSystem();
    const auto xml = guide::CreateXmlParser();
    std::vector<TableShape> shapes;
    for (const int entries : kSizes)
        if (entries <= largest) shapes.push_back({entries, kGroupSize});
    if (kOneGroup.entries <= largest) shapes.push_back(kOneGroup);

    std::printf("{\n  \"benchmarks\": [\n");
    bool first = true;
    const auto report = [&](const std::string& name, double milliseconds) {
        std::printf("%s    {\"name\": \"%s\", \"real_time\": %.4f, \"time_unit\": \"ms\"}",
                    first ? "" : ",\n", name.c_str(), milliseconds);
        std::fflush(stdout);
        first = false;
    };
    for (const auto& shape : shapes) {
        const auto folder = TableFolder(shape);
        const std::u16string programFolder = (folder / "").u16string();
        const std::wstring path = (folder / "ident.xml").wstring();
        const std::string name = ShapeName(shape);
        report("msxml_load/" + name, MedianMilliseconds([&] { MsxmlLoad(path); }));
        // A table over the Windows reader's limit is refused from its size: no lookup to time.
        if (static_cast<std::int64_t>(std::filesystem::file_size(folder / "ident.xml")) >
            guide::MaxXmlFileSize()) {
            std::fprintf(stderr, "%s: over the size limit, lookups refused\n", name.c_str());
            continue;
        }
        const std::pair<const char*, std::u16string> keys[] = {
            {"lookup_first", FirstKey()}, {"lookup_last", LastKey(shape)}, {"lookup_absent", AbsentKey()}};
        for (const auto& [what, key] : keys)
            report(std::string(what) + "/" + name, MedianMilliseconds([&] {
                       guide::ReadLinkEntry(key, programFolder, *files, *xml);
                   }));
    }
    std::printf("\n  ]\n}\n");
    CoUninitialize();
}
