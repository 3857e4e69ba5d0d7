#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace guide::swfgen {

// Little-endian bytes and most-significant-first bit fields, as SWF lays them out. Bit
// fields are packed into bytes until Align() (or any byte-sized write) pads the last one.
class SwfBytes {
public:
    void U8(std::uint8_t value);
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void Bytes(std::string_view bytes);
    // A null-terminated string (UTF-8 from SWF 6 on).
    void String(std::string_view text);

    void Bits(std::uint32_t value, int count);
    void SignedBits(std::int32_t value, int count);
    void Align();

    // Everything written so far, the last bit field padded.
    const std::string& Data();

private:
    std::string data_;
    std::uint8_t pending_ = 0;
    int pendingBits_ = 0;
};

// The fewest bits a signed bit field needs to hold value.
int SignedBitCount(std::int32_t value);

}  // namespace guide::swfgen
