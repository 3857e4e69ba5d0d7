/*
 * Fixes the exact text JsonWriter produces: what it escapes in strings, and where it puts commas
 * in nested objects and arrays.
 */
#include "json.h"

#include <gtest/gtest.h>

namespace guide::links_tool {
namespace {

TEST(JsonWriter, EscapesWhatTheGrammarRequires) {
    JsonWriter json;
    json.String(u"a\"b\\c\r\nd\te\x01\x1f/Метка");
    EXPECT_EQ(json.Text(), "\"a\\\"b\\\\c\\r\\nd\\te\\u0001\\u001f/Метка\"");
}

TEST(JsonWriter, PlacesCommasBetweenValuesOnly) {
    JsonWriter json;
    json.BeginObject();
    json.Key("a").Number(-1);
    // An absent optional string is written as null, just as Null() writes it.
    json.Key("b").BeginArray().Boolean(true).Null().OptionalString(std::nullopt).EndArray();
    json.Key("c").BeginObject().EndObject();
    json.Key("d").OptionalString(u"x");
    json.EndObject();
    EXPECT_EQ(json.Text(), R"({"a":-1,"b":[true,null,null],"c":{},"d":"x"})");
}

}  // namespace
}  // namespace guide::links_tool
