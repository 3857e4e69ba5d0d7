#include <gtest/gtest.h>

#include <zlib.h>

#include "test_movies.h"

namespace guide::swf {
namespace {

using testing::Fixture;
using testing::PlainMovie;
using testing::TagOf;

std::string Deflated(const std::string& bytes) {
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(length, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9);
    packed.resize(length);
    return packed;
}

std::string WithLength(std::string file, std::uint32_t length) {
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return file;
}

// The tags inside `depth` sprites, each the only tag of the one around it.
std::string InSprites(int depth, std::string tags) {
    for (int i = 0; i < depth; ++i)
        tags = TagOf(39, std::string("\x01\x00\x01\x00", 4) + tags + TagOf(0, ""));
    return tags;
}

struct DamageCase {
    const char* name;
    std::string file;
    std::string reason;  // the start of what the reader says
    std::size_t offset;
};

// Each damaged movie is refused with its reason and the byte it was found at; none is read
// past the record it breaks.
TEST(HostileMovie, IsRefusedWithItsReasonAndOffset) {
    const std::string good = PlainMovie(10, TagOf(1, ""));
    std::string longTag = PlainMovie(10, "");
    longTag.insert(longTag.size() - 2, std::string("\x3F\x03\xFF\xFF\x00\x00", 6));  // DoAction of 65535 bytes
    longTag = WithLength(longTag, static_cast<std::uint32_t>(longTag.size()));
    const std::string lzma = Fixture("shumway_lzma.swf");
    std::string badProperties = lzma;
    badProperties[12] = static_cast<char>(0xFF);
    const std::string action = TagOf(12, std::string("\x83\x10\x00" "FSCommand:", 13));
    const std::vector<DamageCase> cases = {
        {"too short", "FWS", "the file is 3 bytes long", 0},
        {"no movie", "GIF89a" + good, "the file does not begin with", 0},
        {"declared shorter than its header", WithLength(good, 4), "the movie declares a length of 4", 4},
        {"a compressed movie declaring 4 GB", WithLength("CWS\x0A" + std::string(4, '\0') + Deflated(good.substr(8)), 0xFFFFFFFF),
         "the movie declares 4294967295 bytes unpacked", 4},
        {"zlib data that is no zlib", "CWS\x0A" + good.substr(4, 4) + "not zlib at all",
         "the zlib data is damaged", 10},
        {"LZMA properties out of range", badProperties, "the LZMA properties are not valid", 12},
        {"a header cut short", std::string("FWS\x0A\x0B\x00\x00\x00\xFF\xFF", 10), "the movie ends inside its header", 10},
        {"a tag longer than the movie", longTag, "tag 12 declares 65535 bytes", good.size() - 4},
        {"an action longer than its tag", PlainMovie(10, action), "an action declares more bytes", 0},
        {"sprites nested 40 deep", PlainMovie(10, InSprites(40, TagOf(1, ""))),
         "sprites nested more than 16 deep", 0},
        {"sprites nested one deeper than allowed", PlainMovie(10, InSprites(17, TagOf(1, ""))),
         "sprites nested more than 16 deep", 0},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            FindCommands(ReadMovieFile(c.file));
            ADD_FAILURE() << "read without complaint";
        } catch (const Damaged& damage) {
            EXPECT_TRUE(std::string(damage.what()).starts_with(c.reason)) << damage.what();
            if (c.offset) {
                EXPECT_EQ(damage.Offset(), c.offset) << damage.what();
            }
        }
    }
}

// As deep as allowed, and the command in the innermost sprite is found.
TEST(HostileMovie, SpritesNestedAsDeepAsAllowedAreRead) {
    const std::string quit = TagOf(12, std::string("\x83\x12\x00" "FSCommand:quit\0\0\0", 21));
    EXPECT_EQ(testing::Listed(PlainMovie(10, InSprites(16, quit + TagOf(1, "")))),
              std::vector<std::string>{"sprite 1, frame 1: quit \"\""});
}

// Unpacking stops at the declared length, whatever the data would still give.
TEST(HostileMovie, ADeflateBombUnpacksNoFurtherThanItsDeclaredLength) {
    const std::string header = PlainMovie(10, "").substr(8, 12);
    const std::string bomb = "CWS\x0A" + std::string(4, '\0') +
                             Deflated(header + std::string(64u << 20, '\0'));
    EXPECT_LT(bomb.size(), 100'000u);
    const MovieFile movie = ReadMovieFile(WithLength(bomb, 1u << 20));
    EXPECT_EQ(movie.bytes.size(), 1u << 20);
    EXPECT_THROW(ReadMovieFile(WithLength(bomb, 2u << 20), 1u << 20), Damaged);
}

// A movie cut short plays as far as it goes; so it is read.
TEST(HostileMovie, AMovieCutShortIsReadAsFarAsItGoes) {
    const std::string plain = PlainMovie(10, TagOf(12, std::string("\x83\x12\x00" "FSCommand:quit\0\0\0", 21)) + TagOf(1, ""));
    EXPECT_EQ(FindCommands(ReadMovieFile(plain.substr(0, plain.size() - 2))).size(), 1u);
    EXPECT_EQ(ReadMovieFile(WithLength(plain, 0xFFFFFFFF)).bytes.size(), plain.size());
}

// What follows a plain movie's declared length is no part of it: the player never sees a
// command there.
TEST(HostileMovie, NothingPastThePlainMoviesDeclaredLengthIsRead) {
    const std::string frame = PlainMovie(10, TagOf(1, ""));
    const std::string quit = TagOf(12, std::string("\x83\x12\x00" "FSCommand:quit\0\0\0", 21));
    const std::string trailed = PlainMovie(10, TagOf(1, "") + quit);
    // Declared to end where the End tag of the movie without the command stands.
    const std::string cut = WithLength(trailed, static_cast<std::uint32_t>(frame.size() - 2));
    const MovieFile movie = ReadMovieFile(cut);
    EXPECT_EQ(movie.bytes.size(), frame.size() - 2);
    EXPECT_TRUE(FindCommands(movie).empty());
}

}  // namespace
}  // namespace guide::swf
