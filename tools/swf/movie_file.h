#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_reader.h"

namespace guide::swf {

enum class Container { kPlain, kZlib, kLzma };  // "FWS", "CWS", "ZWS"

struct Rect {
    int xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // twips
    bool operator==(const Rect&) const = default;
};

struct Header {
    Container container = Container::kPlain;
    int version = 0;
    std::uint32_t declaredLength = 0;  // of the unpacked movie, header included
    Rect stage;
    std::uint16_t rate = 0;  // frames per second, 8.8 fixed point
    std::uint16_t frameCount = 0;
};

// The most a movie may unpack to: a compressed movie is unpacked as its data comes, up to
// its declared length, and one that declares or grows to more is refused.
inline constexpr std::size_t kMaxUnpackedLength = 256u << 20;

// A movie read into memory: the unpacked bytes laid out as an uncompressed file (the 8-byte
// header first), so every offset is one of the unpacked movie.
struct MovieFile {
    Header header;
    std::string bytes;
    std::size_t firstTag = 0;
};

// Reads the container and the header; throws Damaged with the reason and where.
MovieFile ReadMovieFile(std::string_view file, std::size_t maxUnpacked = kMaxUnpackedLength);

// A rectangle record (a bit count, then four signed fields).
Rect ReadRect(ByteReader& in);

// "byte N" in the words a damaged movie is reported with.
std::string DamageText(const Damaged& damage, Container container);

}  // namespace guide::swf
