#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace guide::swf {

// A movie that breaks the file format: why, and the byte where the reading stopped: one of
// the unpacked movie, or of the file itself where its compressed data is at fault.
class Damaged : public std::runtime_error {
public:
    Damaged(const std::string& reason, std::size_t offset, bool inFile = false)
        : std::runtime_error(reason), offset_(offset), inFile_(inFile) {}
    std::size_t Offset() const noexcept { return offset_; }
    bool InFile() const noexcept { return inFile_; }

private:
    std::size_t offset_;
    bool inFile_;
};

// Little-endian fields and most-significant-first bit fields inside one record: nothing is
// read past its end. Offsets are those of the whole movie the record sits in.
class ByteReader {
public:
    ByteReader(std::string_view movie, std::size_t begin, std::size_t end)
        : movie_(movie), position_(begin), end_(end) {}

    std::uint8_t U8() {
        Align();
        Need(1, "a byte");
        return static_cast<std::uint8_t>(movie_[position_++]);
    }
    std::uint16_t U16() {
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    // An ABC variable-length integer (up to five bytes, seven bits each).
    std::uint32_t U30() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t byte = U8();
            value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value;
        }
        return value;
    }
    // A null-terminated string.
    std::string_view String() {
        Align();
        const std::size_t begin = position_;
        while (true) {
            Need(1, "the end of a string");
            if (movie_[position_++] == '\0') break;
        }
        return movie_.substr(begin, position_ - begin - 1);
    }
    std::string_view Bytes(std::size_t count, const char* what) {
        Align();
        Need(count, what);
        const std::string_view bytes = movie_.substr(position_, count);
        position_ += count;
        return bytes;
    }
    void Skip(std::size_t count, const char* what) { Bytes(count, what); }

    std::uint32_t Bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (bitsLeft_ == 0) {
                Need(1, "a bit field");
                current_ = static_cast<std::uint8_t>(movie_[position_++]);
                bitsLeft_ = 8;
            }
            --bitsLeft_;
            value = (value << 1) | ((current_ >> bitsLeft_) & 1u);
        }
        return value;
    }
    void Align() { bitsLeft_ = 0; }

    std::size_t Position() const { return position_; }
    std::size_t End() const { return end_; }
    std::size_t Left() const { return end_ - position_; }
    bool AtEnd() const { return position_ >= end_; }
    std::string_view Movie() const { return movie_; }

    [[noreturn]] void Fail(const std::string& reason) const { throw Damaged(reason, position_); }

private:
    void Need(std::size_t count, const char* what) const {
        if (end_ - position_ < count)
            Fail(std::string(what) + " runs past the end of its record");
    }

    std::string_view movie_;
    std::size_t position_;
    std::size_t end_;
    std::uint8_t current_ = 0;
    int bitsLeft_ = 0;
};

}  // namespace guide::swf
