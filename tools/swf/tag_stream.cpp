/*
 * Steps through tag records by their declared lengths, so callers can pass over tags they do not
 * know.
 */
#include "tag_stream.h"

#include <string>

namespace guide::swf {

bool TagStream::Next(Tag& tag) {
    if (ended_ || position_ >= end_) return false;
    ByteReader in(movie_, position_, end_);
    const std::uint16_t codeAndLength = in.U16();
    std::size_t length = codeAndLength & 0x3F;
    // 0x0301 is code 12 with 1 byte of body; a low part of 0x3F says the real length follows in 32
    // bits.
    if (length == 0x3F) length = in.U32();
    tag.code = static_cast<std::uint16_t>(codeAndLength >> 6);
    tag.offset = position_;
    tag.begin = in.Position();
    if (in.Left() < length)
        throw Damaged("tag " + std::to_string(tag.code) + " declares " + std::to_string(length) +
                          " bytes, but only " + std::to_string(in.Left()) + " follow",
                      position_);
    tag.end = tag.begin + length;
    position_ = tag.end;
    if (tag.code == kEnd) {
        ended_ = true;
        return false;
    }
    return true;
}

}  // namespace guide::swf
