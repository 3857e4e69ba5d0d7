#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace guide::links_tool {

// A small JSON writer: values are appended in order, commas placed as needed. The output is
// UTF-8; texts are escaped as the JSON grammar requires.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);
    JsonWriter& String(std::u16string_view text);
    JsonWriter& OptionalString(const std::optional<std::u16string>& text);  // null when absent
    JsonWriter& Number(long long value);
    JsonWriter& Boolean(bool value);
    JsonWriter& Null();

    const std::string& Text() const { return text_; }

private:
    void BeforeValue();
    std::string text_;
    bool needComma_ = false;
};

}  // namespace guide::links_tool
