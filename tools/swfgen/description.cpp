/*
 * Turns the text description of a movie into a Movie, or throws a DescriptionError naming the file
 * and, where there is one, the line. ReadDescription cuts the text into lines, Tokens cuts a line
 * into words and quoted texts, a Statement hands these out one by one as checked values, and a
 * MovieBuilder stores them in the movie. The builder carries the state between lines: the settings
 * seen so far and the last frame, which receives what follows it. Reading stops at the first
 * error, so no partly built movie is returned.
 */
#include "description.h"

#include <charconv>
#include <initializer_list>
#include <cstdint>
#include <optional>
#include <vector>

namespace guide::swfgen {
namespace {

// The largest stage the player takes, in pixels; it also bounds every edge of a shape.
constexpr int kMaxPixels = 2880;
constexpr int kMaxTextSize = 200;
// Audible pitches; ten seconds of sound at most, 430 KiB in the file.
constexpr int kMinToneHertz = 20;
constexpr int kMaxToneHertz = 10000;
constexpr int kMaxToneMilliseconds = 10000;
// The frame count in a movie's header is a 16-bit number.
constexpr std::size_t kMaxFrames = 0xFFFF;
// Command and argument travel in one action record, whose length is 16 bits.
constexpr std::size_t kMaxCommandBytes = 0xFF00;

// quoted keeps a text apart from a bare word of the same spelling: "12" in quotes is refused where
// a number is wanted, and a bare word where a text is wanted.
struct Token {
    std::string text;
    bool quoted = false;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            // Reached by stray continuation bytes (0x80 to 0xBF), by 0xC0 and 0xC1, which could
            // only begin overlong forms of codes below 0x80, and by 0xF5 and above, which would
            // pass U+10FFFF.
            return false;
        }
        // Must come before the loop, which reads the continuation bytes without checking the end
        // of the text.
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits. For D0 BD the lead leaves 0x10, and 0x10
            // shifted by 6 with 0x3D added is U+043D.
            code = (code << 6) | (next & 0x3F);
        }
        // Two-byte forms need no overlong test, since a lead of 0xC2 or more gives at least 0x80.
        // The others do: E0 80 80 gives 0, ED A0 80 gives the surrogate 0xD800, and F4 90 80 80
        // gives 0x110000.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

// One line of the description: its statement and what it is given, checked as it is read.
class Statement {
public:
    // tokens must not be empty, because Keyword and the error messages read the first one. file is
    // kept by reference and must outlive the statement.
    Statement(const std::string& file, int line, std::vector<Token> tokens)
        : file_(file), line_(line), tokens_(std::move(tokens)) {}

    std::string_view Keyword() const { return tokens_.front().text; }
    int Line() const { return line_; }

    [[noreturn]] void Fail(const std::string& what) const {
        throw DescriptionError(file_, line_, what);
    }

    // usage names the values in order, separated by blanks.
    void ExpectValues(std::string_view usage) const {
        // Counts the places where a word begins, so "X Y WIDTH HEIGHT #RRGGBB" expects 5 values.
        // Alternatives such as left|center|right are written without blanks so that they count as
        // one.
        std::size_t expected = 0;
        bool inWord = false;
        for (const char c : usage) {
            if (!IsBlank(c) && !inWord) ++expected;
            inWord = !IsBlank(c);
        }
        const std::size_t given = tokens_.size() - 1;
        if (given == expected) return;
        const std::string wanted = expected == 0 ? "nothing" : std::string(usage);
        Fail(Quote(Keyword()) + " takes " + wanted + ", but " + std::to_string(given) +
             (given == 1 ? " value is" : " values are") + " given");
    }

    // Takes the next value and accepts it only if from_chars used up the whole word. So "12px"
    // fails because parsing stops early, "+5" because no plus sign is taken, and a number too
    // large for int through error.
    int Whole(const char* name, int min, int max) {
        const Token& token = Next();
        int value = 0;
        const char* end = token.text.data() + token.text.size();
        const auto [stop, error] = std::from_chars(token.text.data(), end, value);
        if (token.quoted || error != std::errc() || stop != end || value < min || value > max) {
            Fail(Quote(Keyword()) + ": " + name + " must be a whole number from " +
                 std::to_string(min) + " to " + std::to_string(max) + ", not " + Shown(token));
        }
        return value;
    }

    // Frames per second as 8.8 fixed point: a number above 0 and below 256, with at most
    // two decimals.
    std::uint16_t Rate() {
        const Token& token = Next();
        const std::optional<int> hundredths = Hundredths(token);
        // Adding 50 rounds to the nearest 1/256: 12.5 is 1250 hundredths, and (320000 + 50) / 100
        // = 3200. Zero gives 0 and is refused below, 0.01 gives 3, 255.99 gives 65533, and 256
        // gives 65536, one too many for 16 bits.
        const int fixed = hundredths ? (*hundredths * 256 + 50) / 100 : 0;
        if (!hundredths || fixed < 1 || fixed > 0xFFFF) {
            Fail(Quote(Keyword()) +
                 ": the frame rate must be a number of frames per second above 0 and below "
                 "256 (such as 12 or 12.5), not " +
                 Shown(token));
        }
        return static_cast<std::uint16_t>(fixed);
    }

    Colour ColourValue() {
        const Token& token = Next();
        unsigned value = 0;
        const std::string& text = token.text;
        const char* end = text.data() + text.size();
        const bool shaped = !token.quoted && text.size() == 7 && text[0] == '#';
        // A word of the wrong shape gets a made-up parse error, so that it ends in the same
        // message as bad hex digits.
        const auto [stop, error] =
            shaped ? std::from_chars(text.data() + 1, end, value, 16)
                   : std::from_chars_result{text.data(), std::errc::invalid_argument};
        if (error != std::errc() || stop != end) {
            Fail(Quote(Keyword()) + ": a colour is written #RRGGBB (six hex digits), not " +
                 Shown(token));
        }
        // The casts keep the low 8 bits of each shift: #FF8000 gives 0xFF, then 0x80 out of
        // 0xFF80, then 0x00.
        return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value)};
    }

    Align Alignment() {
        const Token& token = Next();
        if (!token.quoted) {
            if (token.text == "left") return Align::kLeft;
            if (token.text == "center") return Align::kCenter;
            if (token.text == "right") return Align::kRight;
        }
        Fail(Quote(Keyword()) + ": the alignment is left, center or right, not " + Shown(token));
    }

    std::string Text(const char* name) {
        const Token& token = Next();
        if (!token.quoted) {
            Fail(Quote(Keyword()) + ": " + name + " must be written in double quotes, not " +
                 Shown(token));
        }
        if (!IsUtf8(token.text)) Fail(Quote(Keyword()) + ": " + name + " is not valid UTF-8");
        // Strings in a movie end at a NUL, so one inside the text would cut off the rest.
        if (token.text.find('\0') != std::string::npos) {
            Fail(Quote(Keyword()) + ": " + name + " holds a NUL character");
        }
        return token.text;
    }

    Command FsCommand() {
        // The braces matter: they guarantee that the command is read before the argument. As
        // arguments of an ordinary function call, the two could be read in either order and
        // swapped.
        Command command{Text("the command"), Text("the argument")};
        if (command.name.size() + command.argument.size() > kMaxCommandBytes) {
            Fail(Quote(Keyword()) + ": the command and its argument are longer than " +
                 std::to_string(kMaxCommandBytes) + " bytes");
        }
        return command;
    }

    // Returns the value paired with the next word. The words passed over are collected in known,
    // so when nothing matches it holds the full list for the message, such as "none, zlib, lzma".
    template <typename Value>
    Value Choice(const char* name, std::initializer_list<std::pair<std::string_view, Value>> choices) {
        const Token& token = Next();
        std::string known;
        for (const auto& [word, value] : choices) {
            if (!token.quoted && token.text == word) return value;
            known += (known.empty() ? "" : ", ") + std::string(word);
        }
        Fail(Quote(Keyword()) + ": " + name + " is one of " + known + ", not " + Shown(token));
    }

    // The four values are read in the order they are written on the line. Each is checked alone;
    // the box is not compared with the stage, which may be smaller.
    Box BoxValue() {
        Box box;
        box.x = Whole("X", 0, kMaxPixels);
        box.y = Whole("Y", 0, kMaxPixels);
        box.width = Whole("WIDTH", 1, kMaxPixels);
        box.height = Whole("HEIGHT", 1, kMaxPixels);
        return box;
    }

private:
    // Steps before reading, so the first call skips the keyword and returns the first value.
    // Callers run ExpectValues first; without it, a missing value would raise std::out_of_range
    // from at() instead of a DescriptionError with its line.
    const Token& Next() { return tokens_.at(++used_); }

    static std::string Shown(const Token& token) {
        return token.quoted ? "the text " + Quote(token.text) : Quote(token.text);
    }

    // Reads a decimal number as a count of hundredths without floating point: "12.5" gives 1250
    // and "12" gives 1200. Both "12." and ".5" are refused. At most three digits before the point
    // keep the result to 99999, so neither it nor Rate's product with 256 overflows an int.
    static std::optional<int> Hundredths(const Token& token) {
        if (token.quoted) return std::nullopt;
        const std::string& text = token.text;
        const std::size_t point = text.find('.');
        const std::string_view whole = std::string_view(text).substr(0, point);
        const std::string_view fraction = point == std::string::npos
                                              ? std::string_view()
                                              : std::string_view(text).substr(point + 1);
        if (whole.empty() || whole.size() > 3 || fraction.size() > 2 ||
            (point != std::string::npos && fraction.empty())) {
            return std::nullopt;
        }
        int value = 0;
        for (const char c : whole) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        // Runs twice whatever was written, with 0 for a missing decimal, so the result is in
        // hundredths every time.
        for (std::size_t k = 0; k < 2; ++k) {
            const char c = k < fraction.size() ? fraction[k] : '0';
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    }

    const std::string& file_;
    int line_;
    std::vector<Token> tokens_;
    // Index of the token handed out last; 0 is the keyword, before any value is taken.
    std::size_t used_ = 0;
};

// Splits a line into words and texts in double quotes (with \" and \\ inside them).
std::vector<Token> Tokens(std::string_view line, const std::string& file, int number) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) return tokens;
        Token token;
        // A quote opens a text only at the start of a token. Inside a bare word, quotes and
        // backslashes are kept as ordinary characters.
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            while (true) {
                if (i == line.size()) {
                    throw DescriptionError(file, number, "a text in double quotes does not end");
                }
                const char c = line[i++];
                if (c == '"') break;
                if (c == '\\') {
                    if (i == line.size() || (line[i] != '"' && line[i] != '\\')) {
                        throw DescriptionError(file, number,
                                               "in a text in double quotes, a backslash is written "
                                               "\\\\ and a quote \\\"");
                    }
                    // The backslash is dropped and the character after it taken as it is, so an
                    // escaped quote does not end the text.
                    token.text += line[i++];
                } else {
                    token.text += c;
                }
            }
            // Without this, "a""b" would pass as two values with nothing between them.
            if (i < line.size() && !IsBlank(line[i])) {
                throw DescriptionError(file, number,
                                       "a text in double quotes must be followed by a blank");
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) token.text += line[i++];
        }
        // An empty text is a token too, so in fscommand "quit" "" the argument counts as given.
        tokens.push_back(std::move(token));
    }
}

// Builds the movie statement by statement; the stage settings come before the first frame.
class MovieBuilder {
public:
    explicit MovieBuilder(const std::string& file) : file_(file) {}

    // Handles one statement according to its keyword. The number of values is checked before any
    // is taken, and a failure leaves by exception, so the builder is not to be used after one.
    void Add(Statement& statement) {
        const std::string_view keyword = statement.Keyword();
        if (keyword == "stage") {
            Setting(statement, stageLine_, "WIDTH HEIGHT");
            movie_.width = statement.Whole("WIDTH", 1, kMaxPixels);
            movie_.height = statement.Whole("HEIGHT", 1, kMaxPixels);
        } else if (keyword == "rate") {
            Setting(statement, rateLine_, "FRAMES-PER-SECOND");
            movie_.rate = statement.Rate();
        } else if (keyword == "background") {
            Setting(statement, backgroundLine_, "#RRGGBB");
            movie_.background = statement.ColourValue();
        } else if (keyword == "compress") {
            Setting(statement, compressLine_, "none|zlib|lzma");
            movie_.compression = statement.Choice<Compression>(
                "the compression", {{"none", Compression::kNone}, {"zlib", Compression::kZlib},
                                    {"lzma", Compression::kLzma}});
        } else if (keyword == "commands") {
            Setting(statement, commandsLine_, "geturl|pool");
            movie_.form = statement.Choice<CommandForm>(
                "the form of commands",
                {{"geturl", CommandForm::kGetUrl}, {"pool", CommandForm::kPool}});
        } else if (keyword == "frame") {
            statement.ExpectValues("");
            // Checked before the frame is added, so 65535 frames pass and the next one is refused.
            if (movie_.frames.size() == kMaxFrames) {
                statement.Fail("a movie has at most " + std::to_string(kMaxFrames) + " frames");
            }
            movie_.frames.emplace_back();
        } else if (keyword == "rect") {
            statement.ExpectValues("X Y WIDTH HEIGHT #RRGGBB");
            Rectangle rectangle;
            rectangle.box = statement.BoxValue();
            rectangle.colour = statement.ColourValue();
            // The frame is looked up after the values are read, so a bad value is reported ahead
            // of a missing frame. Shapes, texts, buttons, clips and init actions share one list,
            // which keeps the order they were written in.
            CurrentFrame(statement).items.push_back(rectangle);
        } else if (keyword == "text") {
            statement.ExpectValues("X Y WIDTH HEIGHT SIZE #RRGGBB left|center|right \"text\"");
            Label label;
            label.box = statement.BoxValue();
            label.size = statement.Whole("SIZE", 1, kMaxTextSize);
            label.colour = statement.ColourValue();
            label.align = statement.Alignment();
            label.text = statement.Text("the text");
            CurrentFrame(statement).items.push_back(label);
        } else if (keyword == "button") {
            statement.ExpectValues("X Y WIDTH HEIGHT #RRGGBB \"label\" \"command\" \"argument\"");
            Button button;
            button.box = statement.BoxValue();
            button.colour = statement.ColourValue();
            button.label = statement.Text("the label");
            button.command = statement.FsCommand();
            CurrentFrame(statement).items.push_back(button);
        } else if (keyword == "clip") {
            statement.ExpectValues("\"command\" \"argument\"");
            CurrentFrame(statement).items.push_back(Clip{statement.FsCommand()});
        } else if (keyword == "init") {
            statement.ExpectValues("\"command\" \"argument\"");
            CurrentFrame(statement).items.push_back(InitActions{statement.FsCommand()});
        } else if (keyword == "fscommand") {
            statement.ExpectValues("\"command\" \"argument\"");
            CurrentFrame(statement).actions.push_back(statement.FsCommand());
        } else if (keyword == "sound") {
            statement.ExpectValues("HERTZ MILLISECONDS");
            Tone tone;
            tone.hertz = statement.Whole("HERTZ", kMinToneHertz, kMaxToneHertz);
            tone.milliseconds = statement.Whole("MILLISECONDS", 1, kMaxToneMilliseconds);
            CurrentFrame(statement).tones.push_back(tone);
        } else if (keyword == "stop") {
            statement.ExpectValues("");
            // Stop goes into the same list as the frame's commands, which keeps their order
            // relative to each other.
            CurrentFrame(statement).actions.emplace_back(std::in_place_type<Stop>);
        } else {
            statement.Fail("unknown statement " + Quote(keyword) +
                           " (known: stage, rate, background, compress, commands, frame, rect, "
                           "text, button, clip, init, fscommand, sound, stop)");
        }
    }

    // Only stage, rate and one frame are required; other settings left out keep the values a new
    // Movie starts with. The movie is moved out, so this is called once, after the last statement.
    Movie Finish() {
        if (stageLine_ == 0) Fail("no \"stage\" line: the stage size is not given");
        if (rateLine_ == 0) Fail("no \"rate\" line: the frame rate is not given");
        if (movie_.frames.empty()) Fail("no \"frame\" line: a movie has at least one frame");
        return std::move(movie_);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw DescriptionError(file_, 0, what);
    }

    // Guards a setting and notes its line before its values are read. Line numbers start at 1, so
    // 0 in seenOn means not seen yet. A repeat is tested first, so a second stage after a frame is
    // reported as given twice.
    void Setting(const Statement& statement, int& seenOn, std::string_view usage) {
        if (seenOn != 0) {
            statement.Fail(Quote(statement.Keyword()) + " is given twice (first on line " +
                           std::to_string(seenOn) + ")");
        }
        if (!movie_.frames.empty()) {
            statement.Fail(Quote(statement.Keyword()) + " belongs before the first \"frame\"");
        }
        statement.ExpectValues(usage);
        seenOn = statement.Line();
    }

    // The reference is for immediate use: adding another frame may move the frames in memory.
    Frame& CurrentFrame(const Statement& statement) {
        if (movie_.frames.empty()) {
            statement.Fail(Quote(statement.Keyword()) + " must follow a \"frame\" line");
        }
        return movie_.frames.back();
    }

    const std::string& file_;
    Movie movie_;
    int stageLine_ = 0;
    int rateLine_ = 0;
    int backgroundLine_ = 0;
    int compressLine_ = 0;
    int commandsLine_ = 0;
};

}  // namespace

DescriptionError::DescriptionError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                         what),
      line_(line) {}

Movie ReadDescription(std::string_view text, const std::string& file) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A byte order mark left in place would become part of the first word and make its keyword
    // unknown.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    MovieBuilder builder(file);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Drops the line with its newline; a last line without one takes all that is left, which
        // ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines and comments are skipped, so error messages give the line's
        // number in the file.
        ++number;
        // A carriage return is no blank to IsBlank, so in a file with CRLF line ends it would
        // stick to the last word.
        if (line.ends_with('\r')) line.remove_suffix(1);

        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        // A # begins a comment only as the first character after any blanks; further on it belongs
        // to a value such as #000000. Skipping blank lines here also ensures that Tokens returns
        // at least one token.
        if (first == line.size() || line[first] == '#') continue;  // blank or comment

        std::vector<Token> tokens = Tokens(line, file, number);
        if (tokens.front().quoted) {
            throw DescriptionError(file, number,
                                   "a line starts with a statement, not a text in quotes");
        }
        Statement statement(file, number, std::move(tokens));
        builder.Add(statement);
    }
    return builder.Finish();
}

}  // namespace guide::swfgen
