/*
 * Turns a movie file, plain or compressed, into one uncompressed byte string with its header
 * fields decoded. ReadMovieFile checks the 8 uncompressed bytes at the front, copies them to the
 * output and has Inflate or Unlzma append the body behind them. Both write through Output, which
 * grows the string in steps up to the declared length. The frame rectangle, rate and frame count
 * are then read from the unpacked bytes, and the first tag begins where that reading stops. Since
 * the header stays in front, offsets in the result match those of an uncompressed file.
 */
#include "movie_file.h"

#include <algorithm>

#include <zlib.h>
#ifdef GUIDE_SWF_LZMA
#include <lzma.h>
#endif

namespace guide::swf {
namespace {

constexpr std::size_t kHeaderLength = 8;
constexpr std::size_t kFirstChunk = 64u << 10;

// Starts with the highest byte, so each step moves the earlier ones up: bytes 10 02 00 00 (hex)
// give 0x210. The caller makes sure four bytes are there.
std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// The unpacked body grows as the data comes (a declared length is no promise), never past
// the declared length.
class Output {
public:
    // The string must already hold the 8 header bytes, because used_ starts behind them.
    Output(std::string& bytes, std::size_t limit) : bytes_(bytes), limit_(limit) {}

    // Room for the next piece; nullptr when the declared length is reached.
    char* Room(std::size_t& length) {
        // Each Room is followed by Used with the bytes really written. The pointer holds only
        // until the next Room, which may move the string. With a large limit the string goes from
        // 8 bytes to 64 KiB, then 128 KiB, doubling until the limit cuts it.
        if (used_ >= limit_) return nullptr;
        if (used_ == bytes_.size())
            bytes_.resize(std::min(limit_, std::max(kFirstChunk, bytes_.size() * 2)));
        length = bytes_.size() - used_;
        return bytes_.data() + used_;
    }
    void Used(std::size_t length) { used_ += length; }
    // Drops the tail that was made room for but not filled, so a movie cut short ends at its last
    // real byte.
    void Finish() { bytes_.resize(used_); }

private:
    std::string& bytes_;
    std::size_t limit_;
    std::size_t used_ = kHeaderLength;
};

void Inflate(std::string_view file, std::size_t limit, std::string& bytes) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw Damaged("zlib cannot be started", 0);
    // Set once, since zlib advances next_in itself; each round renews only the count of available
    // bytes. The cast is for zlib's non-const field: inflate does not write to its input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + kHeaderLength));
    Output out(bytes, limit);
    std::size_t inputLeft = file.size() - kHeaderLength;
    int status = Z_OK;
    while (status == Z_OK) {
        std::size_t room = 0;
        char* piece = out.Room(room);
        if (!piece) break;
        // zlib counts in 32-bit units; pieces stay below that.
        const uInt inputPiece = static_cast<uInt>(std::min<std::size_t>(inputLeft, 1u << 30));
        const uInt outputPiece = static_cast<uInt>(std::min<std::size_t>(room, 1u << 30));
        stream.avail_in = inputPiece;
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = outputPiece;
        status = inflate(&stream, Z_NO_FLUSH);
        inputLeft -= inputPiece - stream.avail_in;
        out.Used(outputPiece - stream.avail_out);
        if (status == Z_BUF_ERROR && inputLeft == 0) break;  // cut short: played as far as it goes
        // Z_BUF_ERROR means this call could make no progress, not that the data is bad, so the
        // loop goes on with fresh room.
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    const std::size_t consumed = file.size() - kHeaderLength - inputLeft;
    // Frees zlib's state before the status check, which may throw.
    inflateEnd(&stream);
    if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR)
        throw Damaged(std::string("the zlib data is damaged") +
                          (stream.msg ? std::string(": ") + stream.msg : std::string()),
                      kHeaderLength + consumed, true);
    out.Finish();
}

#ifdef GUIDE_SWF_LZMA
// "ZWS": the compressed length (4 bytes), the LZMA properties (5 bytes), then raw LZMA data.
void Unlzma(std::string_view file, std::size_t limit, std::string& bytes) {
    // 8 header bytes, 4 of compressed length and 5 of properties: 8 + 4 + 5 = 17. The properties
    // therefore begin at byte 12.
    constexpr std::size_t kDataStart = 17;
    if (file.size() < kDataStart) throw Damaged("the LZMA header is cut short", file.size(), true);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr,
                               reinterpret_cast<const std::uint8_t*>(file.data() + 12),
                               5) != LZMA_OK)
        throw Damaged("the LZMA properties are not valid", 12, true);
    // A dictionary larger than the movie is never needed; a hostile one asks for gigabytes.
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    // The dictionary is cut to the declared length but not below liblzma's minimum: 64 MiB asked
    // for by a 1 MiB movie becomes 1 MiB. A smaller request stays as it is.
    options->dict_size = static_cast<std::uint32_t>(std::min<std::size_t>(
        options->dict_size, std::max<std::size_t>(limit, LZMA_DICT_SIZE_MIN)));
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret started = lzma_raw_decoder(&stream, filters);
    // lzma_properties_decode allocated the options with malloc, as no allocator was passed. They
    // are freed before the check below so that a failed start does not leak them.
    free(filters[0].options);
    if (started != LZMA_OK) throw Damaged("the LZMA decoder cannot be started", 12, true);
    stream.next_in = reinterpret_cast<const std::uint8_t*>(file.data() + kDataStart);
    stream.avail_in = file.size() - kDataStart;
    Output out(bytes, limit);
    lzma_ret status = LZMA_OK;
    while (status == LZMA_OK) {
        std::size_t room = 0;
        char* piece = out.Room(room);
        if (!piece) break;
        stream.next_out = reinterpret_cast<std::uint8_t*>(piece);
        stream.avail_out = room;
        status = lzma_code(&stream, LZMA_RUN);
        out.Used(room - stream.avail_out);
        // Input used up with output room to spare means the decoder has nothing more to give: the
        // data was cut short and is kept. With the room full it may still hold output, so the loop
        // runs again.
        if (status == LZMA_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
    }
    const std::size_t consumed = kDataStart + stream.total_in;
    lzma_end(&stream);
    // LZMA_BUF_ERROR is let through as well: it reports no further progress, as with data cut
    // short, rather than bad data.
    if (status != LZMA_OK && status != LZMA_STREAM_END && status != LZMA_BUF_ERROR)
        throw Damaged("the LZMA data is damaged", consumed, true);
    out.Finish();
}
#else
// Stands in where the build has no liblzma, so ReadMovieFile needs no condition of its own: a
// "ZWS" movie passes the header checks and fails here.
void Unlzma(std::string_view, std::size_t, std::string&) {
    throw Damaged("this build of the reader cannot unpack LZMA (\"ZWS\") movies", 0);
}
#endif

}  // namespace

Rect ReadRect(ByteReader& in) {
    const int bits = static_cast<int>(in.Bits(5));
    const auto field = [&in, bits] {
        // A width of 0 must return early, as the shift below would be by -1.
        if (bits == 0) return 0;
        const std::uint32_t value = in.Bits(bits);
        const std::uint32_t sign = 1u << (bits - 1);
        // Extends the sign from the field's top bit: in 5 bits, 29 (11101) ^ 16 is 13, and 13 - 16
        // is -3; 13 (01101) becomes 29 and comes back as 13. A width is at most 31, so the shift
        // fits.
        return static_cast<int>(static_cast<std::int32_t>((value ^ sign) - sign));
    };
    Rect rect;
    rect.xMin = field();
    rect.xMax = field();
    rect.yMin = field();
    rect.yMax = field();
    in.Align();
    return rect;
}

MovieFile ReadMovieFile(std::string_view file, std::size_t maxUnpacked) {
    if (file.size() < kHeaderLength)
        throw Damaged("the file is " + std::to_string(file.size()) +
                          " bytes long, shorter than a movie's 8-byte header",
                      0);
    MovieFile movie;
    const std::string_view signature = file.substr(0, 3);
    if (signature == "FWS") movie.header.container = Container::kPlain;
    else if (signature == "CWS") movie.header.container = Container::kZlib;
    else if (signature == "ZWS") movie.header.container = Container::kLzma;
    else throw Damaged("the file does not begin with \"FWS\", \"CWS\" or \"ZWS\": it is no movie", 0);
    // Through an unsigned byte, as char may be signed and a version above 127 would turn negative.
    movie.header.version = static_cast<std::uint8_t>(file[3]);
    movie.header.declaredLength = LittleEndian32(file, 4);
    const std::size_t declared = movie.header.declaredLength;
    if (declared < kHeaderLength)
        throw Damaged("the movie declares a length of " + std::to_string(declared) +
                          " bytes, shorter than its own header",
                      4);
    if (movie.header.container == Container::kPlain) {
        // What follows the declared length is no part of the movie.
        movie.bytes.assign(file.substr(0, std::min(declared, file.size())));
    } else {
        // Checked before anything is unpacked. A plain movie needs no such limit, as it cannot be
        // longer than the file given.
        if (declared > maxUnpacked)
            throw Damaged("the movie declares " + std::to_string(declared) +
                              " bytes unpacked, more than the " + std::to_string(maxUnpacked) +
                              " this reader unpacks",
                          4);
        movie.bytes.assign(file.substr(0, kHeaderLength));
        if (movie.header.container == Container::kZlib) Inflate(file, declared, movie.bytes);
        else Unlzma(file, declared, movie.bytes);
    }
    ByteReader in(movie.bytes, kHeaderLength, movie.bytes.size());
    try {
        movie.header.stage = ReadRect(in);
        movie.header.rate = in.U16();
        movie.header.frameCount = in.U16();
    } catch (const Damaged& damage) {
        // Replaces the field's own message with one about the header but keeps the offset, which
        // is one of the unpacked bytes.
        throw Damaged("the movie ends inside its header", damage.Offset());
    }
    // Depends on the rectangle's width: with 15-bit fields it takes 5 + 60 = 65 bits, so 9 bytes,
    // and the first tag is at 8 + 9 + 4 = 21.
    movie.firstTag = in.Position();
    return movie;
}

std::string DamageText(const Damaged& damage, Container container) {
    // In a plain movie, file and unpacked offsets are the same, so the addition would tell the
    // reader nothing.
    const char* of = damage.InFile() || container == Container::kPlain ? "" : " of the unpacked movie";
    return std::string(damage.what()) + " (at byte " + std::to_string(damage.Offset()) + of + ")";
}

}  // namespace guide::swf
