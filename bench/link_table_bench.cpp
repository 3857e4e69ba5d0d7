// The lookup of one key against what any lookup must pay: reading the file's bytes, and
// libxml2's bare pass over the same file with no callbacks at all.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <fstream>
#include <string>
#include <vector>

#include "link_tables.h"
#include "links/link_table.h"

namespace guide::bench {
namespace {

std::string TablePath(const TableShape& shape) { return (TableFolder(shape) / "ident.xml").string(); }

// Opening at the end makes tellg give the file's size; the position must then go back to 0 or the
// read would get nothing. Each iteration opens the file and allocates its buffer afresh, as a
// single read would.
void ReadBytes(benchmark::State& state, TableShape shape) {
    const std::string path = TablePath(shape);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BareSax(benchmark::State& state, TableShape shape) {
    const std::string path = TablePath(shape);
    // With no callbacks set, the time is that of parsing alone.
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    for (auto _ : state) benchmark::DoNotOptimize(xmlSAXUserParseFile(&handler, nullptr, path.c_str()));
}

// The folder string, file system and parser are prepared once, so an iteration holds just the
// lookup.
void Lookup(benchmark::State& state, TableShape shape, std::u16string key) {
    const std::u16string folder = (TableFolder(shape) / "").u16string();
    const auto files = CreateFileSystem();
    const auto xml = CreateXmlParser();
    for (auto _ : state) benchmark::DoNotOptimize(ReadLinkEntry(key, folder, *files, *xml));
}

void Register(const TableShape& shape) {
    const std::string name = ShapeName(shape);
    // The arguments are copied into the registered benchmark, which runs after Register has
    // returned and its locals are gone.
    const auto add = [&](const std::string& what, auto... arguments) {
        benchmark::RegisterBenchmark((what + "/" + name).c_str(), arguments...)
            ->Unit(benchmark::kMillisecond);
    };
    add("read_bytes", ReadBytes, shape);
    add("bare_sax", BareSax, shape);
    // The keys lie at the start of the table, at its end and nowhere in it, so the three times
    // show how far the cost depends on where the match is.
    add("lookup_first", Lookup, shape, FirstKey());
    add("lookup_last", Lookup, shape, LastKey(shape));
    add("lookup_absent", Lookup, shape, AbsentKey());
}

}  // namespace
}  // namespace guide::bench

int main(int argc, char** argv) {
    using namespace guide::bench;
    for (const int entries : kSizes) Register({entries, kGroupSize});
    // The same 100,000 entries as one of the sizes above, but under a single parent, which
    // isolates the effect of grouping.
    Register(kOneGroup);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; anything left, such as a mistyped flag, ends the
    // run before any timing.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Frees libxml2's global state, so it must come after the last parse.
    xmlCleanupParser();
}
