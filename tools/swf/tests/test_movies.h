#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "swf/movie_commands.h"
#include "swf_bytes.h"
#include "swf_tags.h"

namespace guide::swf::testing {

inline std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(SWF_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::string TagOf(std::uint16_t code, const std::string& body) {
    return swfgen::Tag(static_cast<swfgen::TagCode>(code), body);
}

// An uncompressed movie of the given version around the given tags (End added).
inline std::string PlainMovie(int version, const std::string& tags) {
    swfgen::SwfBytes rest;
    rest.Bytes(swfgen::FrameHeaderRect(2000, 2000));
    rest.U16(12 << 8);
    rest.U16(1);
    rest.Bytes(tags + TagOf(0, ""));
    swfgen::SwfBytes file;
    file.Bytes("FWS");
    file.U8(static_cast<std::uint8_t>(version));
    file.U32(static_cast<std::uint32_t>(8 + rest.Data().size()));
    file.Bytes(rest.Data());
    return file.Data();
}

// An action record: its code, and its body for codes that have one.
inline std::string ActionOf(std::uint8_t code, const std::string& body = "") {
    swfgen::SwfBytes out;
    out.U8(code);
    if (code >= 0x80) {
        out.U16(static_cast<std::uint16_t>(body.size()));
        out.Bytes(body);
    }
    return out.Data();
}

inline std::string PushStrings(const std::vector<std::string>& texts) {
    std::string body;
    for (const auto& text : texts) body += std::string(1, '\0') + text + std::string(1, '\0');
    return ActionOf(0x96, body);
}

// "where: command "argument"", (computed) for either where it is not constant.
inline std::vector<std::string> Listed(const std::string& file) {
    std::vector<std::string> lines;
    for (const auto& sent : FindCommands(ReadMovieFile(file)))
        lines.push_back(sent.where + ": " + sent.command.value_or("(computed)") + " " +
                        (sent.argument ? "\"" + *sent.argument + "\"" : "(computed)"));
    return lines;
}

}  // namespace guide::swf::testing
