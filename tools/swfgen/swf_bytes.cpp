/*
 * Builds a byte string from whole bytes and bit fields. Bits collect in pending_ and move to data_
 * eight at a time, while byte writes first pad a half-filled byte with zeros, so the two kinds can
 * be mixed freely.
 */
#include "swf_bytes.h"

namespace guide::swfgen {

void SwfBytes::U8(std::uint8_t value) {
    Align();
    data_.push_back(static_cast<char>(value));
}

void SwfBytes::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value & 0xFF));
    U8(static_cast<std::uint8_t>(value >> 8));
}

void SwfBytes::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value & 0xFFFF));
    U16(static_cast<std::uint16_t>(value >> 16));
}

void SwfBytes::Bytes(std::string_view bytes) {
    Align();
    data_.append(bytes);
}

void SwfBytes::String(std::string_view text) {
    Bytes(text);
    U8(0);
}

// Writes the low count bits, highest first; a count of 0 writes nothing.
void SwfBytes::Bits(std::uint32_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
        pending_ = static_cast<std::uint8_t>((pending_ << 1) | ((value >> bit) & 1));
        if (++pendingBits_ == 8) {
            data_.push_back(static_cast<char>(pending_));
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

void SwfBytes::SignedBits(std::int32_t value, int count) {
    // The low bits of two's complement keep the sign: -2 in 3 bits is 110.
    Bits(static_cast<std::uint32_t>(value), count);
}

void SwfBytes::Align() {
    if (pendingBits_ > 0) Bits(0, 8 - pendingBits_);
}

const std::string& SwfBytes::Data() {
    Align();
    return data_;
}

int SignedBitCount(std::int32_t value) {
    int bits = 1;
    // Widened to 64 bits so that the shift by 31 cannot overflow. The sign takes a bit: 1 needs
    // two bits, 0 and -1 need one.
    while (value < -(std::int64_t{1} << (bits - 1)) || value >= (std::int64_t{1} << (bits - 1))) {
        ++bits;
    }
    return bits;
}

}  // namespace guide::swfgen
