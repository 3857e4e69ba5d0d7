#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace guide::page {

// What the player's page and the program say to each other: one JSON text per message,
// whether the page posts it to the Linux edition's web view or sends it over the socket of
// the program that serves it to a browser.

// What the page tells the program.
struct Metadata {
    std::int32_t frames;  // the movie's frame count, as the player read it
    bool operator==(const Metadata&) const = default;
};
struct FSCommand {
    std::u16string command, args;  // one of the movie's commands
    bool operator==(const FSCommand&) const = default;
};
struct Failure {
    std::u16string reason;  // the player failed: its own reason
    bool operator==(const Failure&) const = default;
};
using PageMessage = std::variant<Metadata, FSCommand, Failure>;

// {"type":"metadata","frames":N}, {"type":"fscommand","command":"…","args":"…"} or
// {"type":"error","reason":"…"}; other members are ignored. Throws guide::Exception on a
// text that is no such message.
PageMessage ParsePageMessage(std::string_view utf8Json);

// Which start of the page a message came from: its "start" member, which the page writes
// when its address names one (player.html?start=N); empty for none, or for no message at all.
// A page being replaced can still speak, and what it says is no news of its successor.
std::string PageStartOf(std::string_view utf8Json);

// What the program asks of the page: {"call":NAME,"value":VALUE} texts that the page's
// guide.receive(text) carries out.
std::string SetBackgroundColorCall(std::int32_t rgb);
std::string SetMenuCall(bool enabled);
std::string SetScaleCall(const std::u16string& mode);
std::string SetFullscreenCall(bool on);                   // the page's full screen
std::string SetTitleCall(const std::u16string& caption);  // the page's title
std::string EndCall();                                    // the page says the guide has ended
std::string ReloadCall();  // browser mode: the page starts again, its player with it

// The script that hands a call to the page, where the program runs script in it.
std::string ReceiveScript(std::string_view call);

}  // namespace guide::page
