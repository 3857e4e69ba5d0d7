/*
 * Translates between JSON texts in UTF-8 and the program's typed messages and calls. An incoming
 * message is checked in steps: valid JSON, an object, a known type, then that type's fields; the
 * first step to fail throws through Refuse. Outgoing calls are built as JSON values and then
 * dumped, so quotes and control characters inside a title or mode come out escaped.
 */
#include "platform/page/page_protocol.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/exception.h"
#include "platform/text.h"

namespace guide::page {
namespace {

using nlohmann::json;

[[noreturn]] void Refuse(const std::u16string& why) {
    throw Exception(u"Страница плеера прислала непонятное сообщение: " + why);
}

std::u16string Quoted(std::string_view name) {
    std::u16string quoted = u"\"";
    quoted += Utf8ToUtf16(name);
    quoted += u'"';
    return quoted;
}

// The reference points into the message, which must outlive it.
const json& Member(const json& message, const char* name) {
    const auto found = message.find(name);
    if (found == message.end()) Refuse(u"нет поля " + Quoted(name));
    return *found;
}

std::u16string StringMember(const json& message, const char* name) {
    const json& value = Member(message, name);
    if (!value.is_string()) Refuse(u"поле " + Quoted(name) + u" не строка");
    return Utf8ToUtf16(value.get_ref<const std::string&>());
}

// The value is compared as 64-bit before it is narrowed: 2147483647 passes, 2147483648 is refused
// instead of turning negative. A count of -1 is held as a signed number and fails the first test.
std::int32_t FrameCount(const json& message) {
    const json& value = Member(message, "frames");
    // Integers only: the player counts frames, and 2.0 or 1e3 came from elsewhere.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}) {
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    Refuse(u"поле \"frames\" не целое число от 0 до 2147483647");
}

// A list of pairs that each begin with a string becomes a JSON object: SetMenuCall(true) gives
// {"call":"setMenu","value":true}.
std::string Call(std::string_view name, json value) {
    return json{{"call", name}, {"value", std::move(value)}}.dump();
}

}  // namespace

PageMessage ParsePageMessage(std::string_view utf8Json) {
    // The library checks the text whole, UTF-8 included, and keeps no recursion of its own;
    // but it takes a NUL for the text's end, and none belongs in JSON.
    const json message = utf8Json.find('\0') == std::string_view::npos
                             ? json::parse(utf8Json, nullptr, false)
                             : json(json::value_t::discarded);
    // With exceptions turned off, a failed parse comes back as a discarded value, as does a text
    // with a NUL.
    if (message.is_discarded()) Refuse(u"это не JSON");
    if (!message.is_object()) Refuse(u"это не объект");
    const std::u16string type = StringMember(message, "type");
    if (type == u"metadata") return Metadata{FrameCount(message)};
    if (type == u"fscommand") {
        return FSCommand{StringMember(message, "command"), StringMember(message, "args")};
    }
    if (type == u"error") return Failure{StringMember(message, "reason")};
    Refuse(u"неизвестный тип \"" + type + u"\"");
}

// Unlike ParsePageMessage it does not refuse a text that fails to parse: the discarded value is no
// object, so the answer is empty. A start that is a number, not a string, also counts as none.
std::string PageStartOf(std::string_view utf8Json) {
    const json message = json::parse(utf8Json, nullptr, false);
    if (!message.is_object()) return {};
    const auto start = message.find("start");
    return start != message.end() && start->is_string() ? start->get<std::string>() : "";
}

std::string SetBackgroundColorCall(std::int32_t rgb) { return Call("setBackgroundColor", rgb); }

std::string SetMenuCall(bool enabled) { return Call("setMenu", enabled); }

std::string SetScaleCall(const std::u16string& mode) { return Call("setScale", Utf16ToUtf8(mode)); }

std::string SetFullscreenCall(bool on) { return Call("setFullscreen", on); }

std::string SetTitleCall(const std::u16string& caption) {
    return Call("setTitle", Utf16ToUtf8(caption));
}

std::string EndCall() { return json{{"call", "end"}}.dump(); }

std::string ReloadCall() { return json{{"call", "reload"}}.dump(); }

// The call is dumped a second time, as a string: {"call":"end"} becomes
// guide.receive("{\"call\":\"end\"}").
std::string ReceiveScript(std::string_view call) {
    // A JSON string is a script's string literal too.
    return "guide.receive(" + json(std::string(call)).dump() + ")";
}

}  // namespace guide::page
