// The texts the page and the program exchange: every message the page may send is read,
// anything else is refused with its reason, and each call is written as the page reads it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/exception.h"
#include "platform/page/page_protocol.h"

namespace guide::page {
namespace {

using namespace std::string_literals;

struct Good {
    std::string text;
    PageMessage message;
};

TEST(ParsePageMessage, ReadsEachMessage) {
    const Good cases[] = {
        {R"({"type":"metadata","frames":14})", Metadata{14}},
        {R"({"type":"metadata","frames":0})", Metadata{0}},
        {R"({"type":"metadata","frames":2147483647})", Metadata{2147483647}},
        // Members in any order, blanks between them, and members of a later page's ignored.
        {" \n{ \"frames\" : 2 ,\t\"type\":\"metadata\", \"size\": [200, 100]}\r\n", Metadata{2}},
        {R"({"type":"fscommand","command":"quit","args":""})", FSCommand{u"quit", u""}},
        {R"({"type":"fscommand","command":"exec","args":"Глава 1"})",
         FSCommand{u"exec", u"Глава 1"}},
        // Each of JSON's escapes, Cyrillic written as such and as \u, and a pair of surrogates.
        {R"({"type":"fscommand","command":"a\"b\\c\/d","args":"\b\f\n\r\t\u0416Ж\ud83d\ude00"})",
         FSCommand{u"a\"b\\c/d", u"\b\f\n\r\tЖЖ\U0001F600"}},
        // A NUL written as an escape is part of the text.
        {R"({"type":"fscommand","command":"x","args":"a\u0000b"})", FSCommand{u"x", u"a\0b"s}},
        {R"({"type":"error","reason":"плеер не запустился: boom"})",
         Failure{u"плеер не запустился: boom"}},
        {R"({"type":"error","reason":""})", Failure{u""}},
        // Nesting deep enough to overflow a recursive reader's stack, where nobody looks.
        {R"({"type":"error","reason":"x","more":)" + std::string(100000, '[') +
             std::string(100000, ']') + "}",
         Failure{u"x"}},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 120));
        try {
            EXPECT_EQ(ParsePageMessage(c.text), c.message);
        } catch (const Exception&) {
            ADD_FAILURE() << "refused";
        }
    }
}

struct Bad {
    std::string text;
    std::u16string why;
};

TEST(ParsePageMessage, RefusesWhatIsNoMessage) {
    const std::u16string notJson = u"это не JSON";
    const std::u16string notFrames = u"поле \"frames\" не целое число от 0 до 2147483647";
    const Bad cases[] = {
        {"", notJson},
        {"metadata", notJson},
        {R"({"type":"metadata","frames":14)", notJson},
        {R"({"type":"metadata","frames":14} x)", notJson},
        {R"({"type":"error","reason":"a"}{"type":"error","reason":"b"})", notJson},
        {R"({'type':'error','reason':'a'})", notJson},
        {R"({"type":"error","reason":"a",})", notJson},
        // Not UTF-8: a byte that leads nothing, an overlong slash, a surrogate's bytes, a
        // sequence cut short; and a lone surrogate written as an escape.
        {"{\"type\":\"error\",\"reason\":\"\xff\"}", notJson},
        {"{\"type\":\"error\",\"reason\":\"\xc0\xaf\"}", notJson},
        {"{\"type\":\"error\",\"reason\":\"\xed\xa0\x80\"}", notJson},
        {"{\"type\":\"error\",\"reason\":\"\xd0\"}", notJson},
        {R"({"type":"error","reason":"\ud800"})", notJson},
        // Control characters stand in strings only escaped; a NUL ends nothing.
        {"{\"type\":\"error\",\"reason\":\"a\x01\"}", notJson},
        {"{\"type\":\"error\",\"reason\":\"a\"}\0"s, notJson},
        {"{\"type\":\"error\",\"reason\":\"a\0b\"}"s, notJson},
        {"[]", u"это не объект"},
        {R"("metadata")", u"это не объект"},
        {"42", u"это не объект"},
        {"null", u"это не объект"},
        {std::string(100000, '[') + std::string(100000, ']'), u"это не объект"},
        {"{}", u"нет поля \"type\""},
        {R"({"Type":"error","reason":"a"})", u"нет поля \"type\""},
        {R"({"type":5})", u"поле \"type\" не строка"},
        {R"({"type":null,"reason":"a"})", u"поле \"type\" не строка"},
        {R"({"type":"Metadata","frames":1})", u"неизвестный тип \"Metadata\""},
        {R"({"type":"quit"})", u"неизвестный тип \"quit\""},
        {R"({"type":"metadata"})", u"нет поля \"frames\""},
        {R"({"type":"metadata","frames":"14"})", notFrames},
        {R"({"type":"metadata","frames":14.0})", notFrames},
        {R"({"type":"metadata","frames":1e3})", notFrames},
        {R"({"type":"metadata","frames":-1})", notFrames},
        {R"({"type":"metadata","frames":2147483648})", notFrames},
        {R"({"type":"metadata","frames":18446744073709551616})", notFrames},
        {R"({"type":"metadata","frames":1e400})", notJson},
        {R"({"type":"metadata","frames":true})", notFrames},
        {R"({"type":"metadata","frames":[14]})", notFrames},
        {R"({"type":"fscommand","command":"quit"})", u"нет поля \"args\""},
        {R"({"type":"fscommand","args":""})", u"нет поля \"command\""},
        {R"({"type":"fscommand","command":"quit","args":5})", u"поле \"args\" не строка"},
        {R"({"type":"fscommand","command":{},"args":""})", u"поле \"command\" не строка"},
        {R"({"type":"error"})", u"нет поля \"reason\""},
        {R"({"type":"error","reason":["a"]})", u"поле \"reason\" не строка"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 120));
        try {
            ParsePageMessage(c.text);
            ADD_FAILURE() << "read";
        } catch (const Exception& failure) {
            EXPECT_EQ(failure.Message(), u"Страница плеера прислала непонятное сообщение: " + c.why);
        }
    }
}

// The start a message names is read as the page wrote it; without one, or from no message, it
// is none, which is never the start of a page the program began.
TEST(PageStartOf, ReadsTheStartTheMessageNames) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"type":"metadata","frames":1,"start":"2"})", "2"},
        {R"({"type":"error","reason":"x","start":"12"})", "12"},
        {R"({"type":"metadata","frames":1})", ""},
        {R"({"type":"metadata","frames":1,"start":2})", ""},  // a number is no page's start
        {R"(["start","2"])", ""},
        {R"({"start":"2")", ""},  // cut short: no message at all
        {"", ""},
    };
    for (const auto& [text, start] : cases) EXPECT_EQ(PageStartOf(text), start) << text;
}

struct Written {
    std::string call, text;
};

TEST(PageCalls, AreTheTextsThePageReads) {
    const Written cases[] = {
        {SetBackgroundColorCall(0x336699), R"({"call":"setBackgroundColor","value":3368601})"},
        {SetBackgroundColorCall(0), R"({"call":"setBackgroundColor","value":0})"},
        {SetBackgroundColorCall(-1), R"({"call":"setBackgroundColor","value":-1})"},
        {SetMenuCall(true), R"({"call":"setMenu","value":true})"},
        {SetMenuCall(false), R"({"call":"setMenu","value":false})"},
        {SetScaleCall(u"noborder"), R"({"call":"setScale","value":"noborder"})"},
        // The movie's own argument, whatever it holds, stays one string.
        {SetScaleCall(u"a\"b\\c\n\x01Ж"), R"({"call":"setScale","value":"a\"b\\c\n\u0001Ж"})"},
        {SetFullscreenCall(true), R"({"call":"setFullscreen","value":true})"},
        {SetFullscreenCall(false), R"({"call":"setFullscreen","value":false})"},
        {SetTitleCall(u"Учебное пособие Зорвента - ( main.swf 2 frames)"),
         R"x({"call":"setTitle","value":"Учебное пособие Зорвента - ( main.swf 2 frames)"})x"},
        {SetTitleCall(u""), R"({"call":"setTitle","value":""})"},
        // A lone surrogate has no UTF-8: the replacement character stands for it.
        {SetTitleCall(u"a\xD800z"), R"({"call":"setTitle","value":"a�z"})"},
        {EndCall(), R"({"call":"end"})"},
        {ReloadCall(), R"({"call":"reload"})"},
    };
    for (const Written& c : cases) EXPECT_EQ(c.call, c.text);
}

TEST(ReceiveScript, HandsTheCallOverAsOneString) {
    EXPECT_EQ(ReceiveScript(EndCall()), R"(guide.receive("{\"call\":\"end\"}"))");
    EXPECT_EQ(ReceiveScript(SetScaleCall(u"a\\\"\n</script>")),
              R"(guide.receive("{\"call\":\"setScale\",\"value\":\"a\\\\\\\"\\n</script>\"}"))");
}

}  // namespace
}  // namespace guide::page
