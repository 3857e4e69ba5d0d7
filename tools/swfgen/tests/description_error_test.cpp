// Descriptions that are wrong: the error names the file, the line and what is wrong.

#include <gtest/gtest.h>

#include <string>

#include "description.h"

namespace {

using guide::swfgen::DescriptionError;
using guide::swfgen::ReadDescription;

// One bad description and the error it must give. The description is a std::string rather than a C
// string because one case carries a NUL byte in the middle and others are joined to kHead.
struct ErrorCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string description;
    std::string message;  // the whole error text
};

class BadDescription : public testing::TestWithParam<ErrorCase> {};

// FAIL() records a failure and returns; it is not a DescriptionError and does not reach the
// handler below. An exception of another type is not caught here either, and GoogleTest reports it
// as a failure of the case.
TEST_P(BadDescription, IsNamedWithItsLine) {
    try {
        // The second argument is only a name for the messages: the description itself comes from
        // memory, and "movie.txt" must come back as the start of the error text.
        ReadDescription(GetParam().description, "movie.txt");
        FAIL() << "no error";
    } catch (const DescriptionError& error) {
        // The whole text is compared, so a changed line number, range, list of known statements or
        // even punctuation fails the case. A new statement in the description language changes the
        // "unknown statement" messages, and three cases below must then follow.
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

const std::string kHead = "stage 100 100\nrate 12\nframe\n";  // lines 1 to 3

// Number cases sit just outside a limit: 0 and 2881 for a stage side of 1 to 2880, 19 for a tone
// from 20. A missing line has no line number, and the empty description is reported for its stage
// first. The NUL case gives its length, 23, because a C string would end at the NUL. The long
// command is 4 bytes of "exec" plus 0xFF00, 65284 in all, over the limit of 65280. The invalid
// UTF-8 covers a lead byte without its continuation, an overlong "/" (C0 AF) and the surrogate
// U+D800 (ED A0 80).
INSTANTIATE_TEST_SUITE_P(
    Descriptions, BadDescription,
    testing::Values(
        // The movie as a whole.
        ErrorCase{"empty", "", "movie.txt: no \"stage\" line: the stage size is not given"},
        ErrorCase{"no_rate", "stage 1 1\nframe\n",
                  "movie.txt: no \"rate\" line: the frame rate is not given"},
        ErrorCase{"no_frame", "stage 1 1\nrate 1\n",
                  "movie.txt: no \"frame\" line: a movie has at least one frame"},
        // Statements.
        ErrorCase{"unknown", kHead + "circle 1 2 3\n",
                  "movie.txt:4: unknown statement \"circle\" (known: stage, rate, background, "
                  "compress, commands, frame, rect, text, button, clip, init, fscommand, sound, stop)"},
        ErrorCase{"case_counts", "Stage 1 1\n",
                  "movie.txt:1: unknown statement \"Stage\" (known: stage, rate, background, "
                  "compress, commands, frame, rect, text, button, clip, init, fscommand, sound, stop)"},
        ErrorCase{"quoted_statement", "\"stage\" 1 1\n",
                  "movie.txt:1: a line starts with a statement, not a text in quotes"},
        ErrorCase{"too_few", kHead + "button 1 2 3 4 #000000 \"a\" \"quit\"\n",
                  "movie.txt:4: \"button\" takes X Y WIDTH HEIGHT #RRGGBB \"label\" \"command\" "
                  "\"argument\", but 7 values are given"},
        ErrorCase{"too_many", kHead + "stop now\n",
                  "movie.txt:4: \"stop\" takes nothing, but 1 value is given"},
        ErrorCase{"stage_twice", "stage 1 1\nrate 1\n\nstage 2 2\n",
                  "movie.txt:4: \"stage\" is given twice (first on line 1)"},
        ErrorCase{"unknown_compression", "compress gzip\n",
                  "movie.txt:1: \"compress\": the compression is one of none, zlib, lzma, not "
                  "\"gzip\""},
        ErrorCase{"quoted_form", "commands \"pool\"\n",
                  "movie.txt:1: \"commands\": the form of commands is one of geturl, pool, not "
                  "the text \"pool\""},
        ErrorCase{"compress_after_frame", kHead + "compress zlib\n",
                  "movie.txt:4: \"compress\" belongs before the first \"frame\""},
        ErrorCase{"clip_unquoted", kHead + "clip exec \"a\"\n",
                  "movie.txt:4: \"clip\": the command must be written in double quotes, not "
                  "\"exec\""},
        ErrorCase{"setting_after_frame", kHead + "background #000000\n",
                  "movie.txt:4: \"background\" belongs before the first \"frame\""},
        ErrorCase{"item_before_frame", "stage 1 1\nrate 1\nrect 0 0 1 1 #000000\n",
                  "movie.txt:3: \"rect\" must follow a \"frame\" line"},
        ErrorCase{"action_before_frame", "stage 1 1\nrate 1\nstop\n",
                  "movie.txt:3: \"stop\" must follow a \"frame\" line"},
        // Numbers.
        ErrorCase{"zero_width", "stage 0 1\n",
                  "movie.txt:1: \"stage\": WIDTH must be a whole number from 1 to 2880, not \"0\""},
        ErrorCase{"stage_too_high", "stage 1 2881\n",
                  "movie.txt:1: \"stage\": HEIGHT must be a whole number from 1 to 2880, not "
                  "\"2881\""},
        // A tone below hearing, and one too long for the file.
        ErrorCase{"tone_too_low", kHead + "sound 19 100\n",
                  "movie.txt:4: \"sound\": HERTZ must be a whole number from 20 to 10000, not "
                  "\"19\""},
        ErrorCase{"tone_too_long", kHead + "sound 440 10001\n",
                  "movie.txt:4: \"sound\": MILLISECONDS must be a whole number from 1 to "
                  "10000, not \"10001\""},
        ErrorCase{"negative_x", kHead + "rect -1 0 1 1 #000000\n",
                  "movie.txt:4: \"rect\": X must be a whole number from 0 to 2880, not \"-1\""},
        ErrorCase{"not_whole", kHead + "rect 0 1.5 1 1 #000000\n",
                  "movie.txt:4: \"rect\": Y must be a whole number from 0 to 2880, not \"1.5\""},
        ErrorCase{"quoted_number", kHead + "rect 0 0 \"1\" 1 #000000\n",
                  "movie.txt:4: \"rect\": WIDTH must be a whole number from 1 to 2880, not the "
                  "text \"1\""},
        ErrorCase{"text_size", kHead + "text 0 0 1 1 201 #000000 left \"a\"\n",
                  "movie.txt:4: \"text\": SIZE must be a whole number from 1 to 200, not \"201\""},
        ErrorCase{"zero_rate", "stage 1 1\nrate 0\n",
                  "movie.txt:2: \"rate\": the frame rate must be a number of frames per second "
                  "above 0 and below 256 (such as 12 or 12.5), not \"0\""},
        ErrorCase{"rate_too_high", "stage 1 1\nrate 256\n",
                  "movie.txt:2: \"rate\": the frame rate must be a number of frames per second "
                  "above 0 and below 256 (such as 12 or 12.5), not \"256\""},
        ErrorCase{"rate_decimals", "stage 1 1\nrate 12.125\n",
                  "movie.txt:2: \"rate\": the frame rate must be a number of frames per second "
                  "above 0 and below 256 (such as 12 or 12.5), not \"12.125\""},
        ErrorCase{"rate_word", "stage 1 1\nrate fast\n",
                  "movie.txt:2: \"rate\": the frame rate must be a number of frames per second "
                  "above 0 and below 256 (such as 12 or 12.5), not \"fast\""},
        // Colours and alignment.
        ErrorCase{"short_colour", "stage 1 1\nrate 1\nbackground #FFF\n",
                  "movie.txt:3: \"background\": a colour is written #RRGGBB (six hex digits), "
                  "not \"#FFF\""},
        ErrorCase{"colour_without_hash", "stage 1 1\nrate 1\nbackground FFFFFF\n",
                  "movie.txt:3: \"background\": a colour is written #RRGGBB (six hex digits), "
                  "not \"FFFFFF\""},
        ErrorCase{"colour_not_hex", "stage 1 1\nrate 1\nbackground #GG0000\n",
                  "movie.txt:3: \"background\": a colour is written #RRGGBB (six hex digits), "
                  "not \"#GG0000\""},
        ErrorCase{"alignment", kHead + "text 0 0 1 1 10 #000000 middle \"a\"\n",
                  "movie.txt:4: \"text\": the alignment is left, center or right, not "
                  "\"middle\""},
        // Texts.
        ErrorCase{"unquoted_label", kHead + "button 0 0 1 1 #000000 Go \"quit\" \"\"\n",
                  "movie.txt:4: \"button\": the label must be written in double quotes, not "
                  "\"Go\""},
        ErrorCase{"unquoted_command", kHead + "fscommand quit \"\"\n",
                  "movie.txt:4: \"fscommand\": the command must be written in double quotes, "
                  "not \"quit\""},
        ErrorCase{"unterminated", kHead + "fscommand \"exec\" \"home\n",
                  "movie.txt:4: a text in double quotes does not end"},
        ErrorCase{"unknown_escape", kHead + "fscommand \"exec\" \"docs\\readme\"\n",
                  "movie.txt:4: in a text in double quotes, a backslash is written \\\\ and a "
                  "quote \\\""},
        ErrorCase{"glued_texts", kHead + "fscommand \"exec\"\"home\"\n",
                  "movie.txt:4: a text in double quotes must be followed by a blank"},
        ErrorCase{"not_utf8", kHead + "fscommand \"exec\" \"\xCF\xF0\xE8\"\n",
                  "movie.txt:4: \"fscommand\": the argument is not valid UTF-8"},
        ErrorCase{"overlong_utf8", kHead + "text 0 0 1 1 10 #000000 left \"\xC0\xAF\"\n",
                  "movie.txt:4: \"text\": the text is not valid UTF-8"},
        ErrorCase{"surrogate_utf8", kHead + "text 0 0 1 1 10 #000000 left \"\xED\xA0\x80\"\n",
                  "movie.txt:4: \"text\": the text is not valid UTF-8"},
        ErrorCase{"nul", kHead + std::string("fscommand \"exec\" \"a\0b\"\n", 23),
                  "movie.txt:4: \"fscommand\": the argument holds a NUL character"},
        ErrorCase{"command_too_long",
                  kHead + "fscommand \"exec\" \"" + std::string(0xFF00, 'a') + "\"\n",
                  "movie.txt:4: \"fscommand\": the command and its argument are longer than "
                  "65280 bytes"},
        // Lines are counted with comments, blank lines and CR/LF line ends.
        ErrorCase{"line_count",
                  "# movie\r\n\r\nstage 1 1\r\nrate 1\r\n  \r\nframe\r\nfullscreen\r\n",
                  "movie.txt:7: unknown statement \"fullscreen\" (known: stage, rate, background, "
                  "compress, commands, frame, rect, text, button, clip, init, fscommand, sound, stop)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Kept apart from the table because its input is built in a loop. The limit is the largest value
// of the sixteen-bit frame count in a movie's header; one frame more could not be stored there.
TEST(Description, TheFrameCountIsBounded) {
    std::string description = "stage 1 1\nrate 1\n";
    for (int i = 0; i < 0xFFFF; ++i) description += "frame\n";
    // The limit itself must still be accepted. Without this check a reader that refused one frame
    // too early would pass the rest of the test.
    EXPECT_EQ(ReadDescription(description, "movie.txt").frames.size(), 0xFFFFu);
    try {
        // The sum is a new string, one frame over the limit, and the extra frame is its last line.
        // An error that named the first frame, or the end of the file, would fail the line check
        // below.
        ReadDescription(description + "frame\n", "movie.txt");
        FAIL() << "no error";
    } catch (const DescriptionError& error) {
        EXPECT_EQ(error.Line(), 0xFFFF + 3);
        // Only the part about the limit is looked for here; the line has been checked through
        // Line(), and the full form of a message is covered by the table above.
        EXPECT_NE(std::string(error.what()).find("a movie has at most 65535 frames"),
                  std::string::npos);
    }
}

}  // namespace
