#pragma once

// The stand-in word processor's own state: plain-text documents, the selection, whether the
// application is visible and its window state. Every call is logged with this state after it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace word {

struct Document {
    std::wstring path;  // as opened, made absolute
    std::wstring text;
    bool readOnly = false;
    bool unsaved = false;
};

struct Selection {
    std::shared_ptr<Document> document;
    std::size_t start = 0, end = 0;
};

struct State {
    bool visible = false;
    int windowState = 0;  // 0 normal, 1 maximised, 2 minimised
    std::vector<std::shared_ptr<Document>> documents;
    std::shared_ptr<Document> active;
    Selection selection;
};

State& Word();

// Logs "word: <line> | visible=.. window=.. active=.. selection=..".
void LogCall(std::string_view line);
// Logs "word: <line>" alone.
void LogEvent(std::string_view line);

// The document at `path` (an already open one stays as it is unless `revert`); nothing when
// the file does not exist.
std::shared_ptr<Document> OpenDocument(const std::wstring& path, bool readOnly, bool revert);

}  // namespace word
