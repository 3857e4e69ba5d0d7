#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_reader.h"

namespace guide::swf {

enum TagCode : std::uint16_t {
    kEnd = 0,
    kShowFrame = 1,
    kDefineButton = 7,
    kDoAction = 12,
    kPlaceObject2 = 26,
    kDefineButton2 = 34,
    kDefineSprite = 39,
    kDoInitAction = 59,
    kPlaceObject3 = 70,
    kDoAbcPlain = 72,
    kDoAbc = 82,
};

struct Tag {
    std::uint16_t code = 0;
    std::size_t offset = 0;  // of the record's header
    std::size_t begin = 0;   // of its body
    std::size_t end = 0;

    ByteReader Body(std::string_view movie) const { return ByteReader(movie, begin, end); }
};

// The tag records between begin and end, one after another, up to the End tag or the end
// of the data (a player plays a movie cut short as far as it goes). A record whose length
// runs past the data is damage.
class TagStream {
public:
    TagStream(std::string_view movie, std::size_t begin, std::size_t end)
        : movie_(movie), position_(begin), end_(end) {}

    // The next record, or false at the End tag or the end of the data.
    bool Next(Tag& tag);

    // Where the records read so far end, and whether the last was the End tag.
    std::size_t Position() const { return position_; }
    bool Ended() const { return ended_; }

private:
    std::string_view movie_;
    std::size_t position_;
    std::size_t end_;
    bool ended_ = false;
};

}  // namespace guide::swf
