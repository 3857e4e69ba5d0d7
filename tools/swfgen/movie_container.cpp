/*
 * Puts the file header in front of a finished movie body and packs the body in the form asked for.
 * The signature, version and length stay uncompressed in all three forms, and the length is that
 * of the unpacked file. Both packers work on the whole body in memory and throw std::runtime_error
 * when their library reports failure.
 */
#include "movie_container.h"

#include <stdexcept>

#include <lzma.h>
#include <zlib.h>

#include "swf_bytes.h"

namespace guide::swfgen {
namespace {

std::string Zlib(std::string_view body) {
    // The worst-case size goes in as the room available, and compress2 replaces it with the bytes
    // used, to which the string is then cut.
    uLongf length = compressBound(static_cast<uLong>(body.size()));
    std::string packed(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                  reinterpret_cast<const Bytef*>(body.data()), static_cast<uLong>(body.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib cannot compress the movie");
    packed.resize(length);
    return packed;
}

// The properties (5 bytes), then raw LZMA data without an end marker: the player knows the
// unpacked length from the header.
std::string Lzma(std::string_view body, std::string& properties) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 6)) throw std::runtime_error("no LZMA preset 6");
    // With no flags set the encoder may not write an end marker, so it has to be told the exact
    // input size here.
    options.ext_flags = 0;
    options.ext_size_low = static_cast<std::uint32_t>(body.size());
    options.ext_size_high = 0;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::uint8_t props[5];
    // Both chains share one options struct, so the properties describe the stream that the other
    // chain encodes.
    lzma_filter classic[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_encode(&classic[0], props) != LZMA_OK)
        throw std::runtime_error("LZMA cannot describe its properties");
    properties.assign(reinterpret_cast<const char*>(props), sizeof props);
    // Room for data that does not shrink: a body of 1000 bytes gets 5596. Running out of it would
    // make the encoder return an error.
    std::string packed(body.size() + body.size() / 2 + 4096, '\0');
    std::size_t written = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const std::uint8_t*>(body.data()),
                               body.size(), reinterpret_cast<std::uint8_t*>(packed.data()),
                               &written, packed.size()) != LZMA_OK)
        throw std::runtime_error("LZMA cannot compress the movie");
    packed.resize(written);
    return packed;
}

}  // namespace

std::string MovieContainer(Compression compression, std::uint8_t version, std::string_view body) {
    SwfBytes file;
    file.Bytes(compression == Compression::kNone   ? "FWS"
               : compression == Compression::kZlib ? "CWS"
                                                   : "ZWS");
    file.U8(version);
    // The 8 is the header itself: 3 bytes of signature, 1 of version and 4 of length. A body of
    // 100 bytes gives 108, however small it packs.
    file.U32(static_cast<std::uint32_t>(8 + body.size()));
    if (compression == Compression::kNone) {
        file.Bytes(body);
    } else if (compression == Compression::kZlib) {
        file.Bytes(Zlib(body));
    } else {
        std::string properties;
        const std::string packed = Lzma(body, properties);
        // This size leaves out the 5 property bytes that follow it.
        file.U32(static_cast<std::uint32_t>(packed.size()));
        file.Bytes(properties);
        file.Bytes(packed);
    }
    return file.Data();
}

}  // namespace guide::swfgen
