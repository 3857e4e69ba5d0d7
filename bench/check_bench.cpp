// guide-links check on big tables beside libxml2's bare pass over the same file, and the
// movie reader beside bare zlib/LZMA unpacking plus one pass over the tags. With "peak
// tiny|entries" it runs one check and prints its peak memory (KiB) and the table's size.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <lzma.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "commands.h"
#include "links/link_table.h"
#include "description.h"
#include "link_tables.h"
#include "movie_writer.h"
#include "output.h"
#include "platform/file_system.h"
#include "platform/xml.h"
#include "swf/movie_commands.h"
#include "swf/tag_stream.h"

namespace guide::bench {
namespace {

// 5 million tiny elements (20 MB): a table of nothing but entries without attributes.
std::filesystem::path TinyElementsFolder() {
    // Ident.xml doubles as the sign that an earlier run finished the table: the text is built
    // under the .partial name and renamed at the end, so a run cut short leaves a file that the
    // next run truncates and writes again.
    const auto folder = std::filesystem::temp_directory_path() / "guide-bench" / "tiny-elements";
    const auto table = folder / "ident.xml";
    if (std::filesystem::exists(table)) return folder;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "ident.xml.partial", std::ios::binary);
    out << "<t><g>";
    // Five million elements of 4 bytes, plus 6 bytes before them and 9 after, give 20,000,015
    // bytes.
    for (int i = 0; i < 5'000'000; ++i) out << "<e/>";
    out << "</g></t>\n";
    // Closing flushes the stream's buffer before the file takes the name that later runs accept as
    // complete.
    out.close();
    std::filesystem::rename(folder / "ident.xml.partial", table);
    return folder;
}

// 100,000 entries (9 MB), each decided and each with its findings (no "docs" folder).
std::filesystem::path EntriesFolder() { return TableFolder({100'000, 100}); }

// Any name but "tiny" selects the entries table. A call may have to write the table, so the
// benchmarks make one before their timed loops.
std::filesystem::path Folder(const std::string& name) {
    return name == "tiny" ? TinyElementsFolder() : EntriesFolder();
}

void BareSax(benchmark::State& state, std::string name) {
    const std::string path = (Folder(name) / "ident.xml").string();
    // Every callback is null, so libxml2 parses the file and reports nothing. The magic number
    // marks the handler as SAX2, which keeps libxml2 on its namespace-aware element path.
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    for (auto _ : state) benchmark::DoNotOptimize(xmlSAXUserParseFile(&handler, nullptr, path.c_str()));
}

// The program's own lookup of a key no entry carries: the shared walk over the whole table.
void ProgramLookup(benchmark::State& state, std::string name) {
    // Dividing by an empty path leaves a separator at the end of the folder. The file system and
    // parser are made once, outside the loop, so only the lookup is timed.
    const std::u16string folder = (Folder(name) / "").u16string();
    const auto files = CreateFileSystem();
    const auto xml = CreateXmlParser();
    for (auto _ : state) benchmark::DoNotOptimize(ReadLinkEntry(AbsentKey(), folder, *files, *xml));
}

// Returns the length of the finished text, so a caller's result depends on both the check and its
// formatting. The file system and parser are made anew on each call and so count towards the time,
// unlike in ProgramLookup.
std::size_t Check(const std::string& name) {
    const auto files = CreateFileSystem();
    const auto xml = CreateXmlParser();
    const links_tool::ProgramFolder folder((Folder(name) / "").u16string());
    const links_tool::CheckReport report = links_tool::CheckFolder(folder, {*files, *xml});
    return links_tool::CheckText(report).size();
}

void CheckTable(benchmark::State& state, std::string name) {
    // Writes a missing table before timing starts; the same call inside Check then only finds the
    // file there.
    Folder(name);
    for (auto _ : state) benchmark::DoNotOptimize(Check(name));
}

// A movie of 20,000 frames, each sending a command; compressed as asked.
const std::string& Movie(const std::string& compression) {
    // The movies live as long as the process, and a map keeps its elements in place when others
    // are added, so a returned reference stays valid. An empty string means the movie has not been
    // built yet.
    static std::map<std::string, std::string> movies;
    std::string& movie = movies[compression];
    if (movie.empty()) {
        std::ostringstream text;
        text << "stage 100 100\nrate 12\ncompress " << compression << "\ncommands pool\n";
        // Frame 0 sends "key0" and frame 19,999 sends "key19999", so no two commands are alike.
        for (int i = 0; i < 20'000; ++i) text << "frame\nfscommand \"exec\" \"key" << i << "\"\n";
        movie = swfgen::WriteMovie(swfgen::ReadDescription(text.str(), "bench"));
    }
    return movie;
}

void ReadMovie(benchmark::State& state, std::string compression) {
    const std::string& file = Movie(compression);
    for (auto _ : state) benchmark::DoNotOptimize(swf::FindCommands(swf::ReadMovieFile(file)).size());
    // The size as stored, after compression, so that the time for each form can be set beside the
    // bytes it reads.
    state.counters["bytes"] = static_cast<double>(file.size());
}

// What any reader pays: unpacking into a buffer of the declared length, one pass over tags.
void UnpackAndWalk(benchmark::State& state, std::string compression) {
    const std::string& file = Movie(compression);
    // Bytes 4 to 7 hold the unpacked length, lowest byte first, header included: 10 27 00 00 (hex)
    // gives 0x2710, or 10,000. The casts to uint8_t stop a byte over 0x7F from turning negative,
    // and the top byte is widened before its shift so that it cannot reach an int's sign bit.
    const std::size_t length = static_cast<std::uint8_t>(file[4]) | static_cast<std::uint8_t>(file[5]) << 8 |
                               static_cast<std::uint8_t>(file[6]) << 16 | static_cast<std::size_t>(static_cast<std::uint8_t>(file[7])) << 24;
    for (auto _ : state) {
        // Allocated inside the loop because a reader pays for its buffer on each file too.
        std::string out(length, '\0');
        // The 8-byte header is stored unpacked in compressed movies as well, so it is copied and
        // the unpacked data goes in after it.
        out.replace(0, 8, file.substr(0, 8));
        if (compression == "zlib") {
            // In and out: the room after the header on entry, the number of bytes unpacked on
            // return.
            uLongf size = length - 8;
            uncompress(reinterpret_cast<Bytef*>(out.data() + 8), &size,
                       reinterpret_cast<const Bytef*>(file.data() + 8), file.size() - 8);
        } else if (compression == "lzma") {
            // An LZMA movie has five property bytes at 12 and its raw stream from 17, with no
            // .lzma or .xz container, hence the raw decoder. The second entry ends the filter
            // list.
            lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
            lzma_properties_decode(&filters[0], nullptr, reinterpret_cast<const std::uint8_t*>(file.data() + 12), 5);
            // Both are positions that the decoder advances. Output starts at 8, so it lands behind
            // the copied header.
            std::size_t in = 0, written = 8;
            lzma_raw_buffer_decode(filters, nullptr, reinterpret_cast<const std::uint8_t*>(file.data() + 17), &in,
                                   file.size() - 17, reinterpret_cast<std::uint8_t*>(out.data()), &written, length);
            // With a null allocator liblzma takes the decoded options from malloc, and the caller
            // must free them in each iteration.
            free(filters[0].options);
        } else {
            out = file;
        }
        swf::TagStream tags(out, 21, out.size());
        swf::Tag tag;
        std::size_t count = 0;
        while (tags.Next(tag)) ++count;
        benchmark::DoNotOptimize(count);
    }
}

}  // namespace
}  // namespace guide::bench

int main(int argc, char** argv) {
    using namespace guide::bench;
    // Handled before the benchmark library sees the arguments. One process checks one table,
    // because the peak is a high-water mark that never falls and a second check would report the
    // larger of the two.
    if (argc == 3 && std::string(argv[1]) == "peak") {
        const std::string name = argv[2];
        const auto size = std::filesystem::file_size(Folder(name) / "ident.xml");
        Check(name);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%s: peak %ld KiB, table %ju bytes\n", name.c_str(), usage.ru_maxrss,
                    static_cast<std::uintmax_t>(size));
        return 0;
    }
    // Registering touches no table: each is written when a benchmark that needs it first runs, so
    // a filter that leaves out "tiny" also spares writing its file.
    for (const char* name : {"tiny", "entries"}) {
        benchmark::RegisterBenchmark((std::string("bare_sax/") + name).c_str(), BareSax, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("program_lookup/") + name).c_str(), ProgramLookup, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("check/") + name).c_str(), CheckTable, name)
            ->Unit(benchmark::kMillisecond);
    }
    // The names pair up by compression: unpack_and_walk/zlib is the floor to hold read_movie/zlib
    // against.
    for (const char* compression : {"none", "zlib", "lzma"}) {
        benchmark::RegisterBenchmark((std::string("unpack_and_walk/") + compression).c_str(),
                                     UnpackAndWalk, compression)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("read_movie/") + compression).c_str(), ReadMovie,
                                     compression)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
