/*
 * Keeps the process's one State, fills it with text files read from disk and writes the log lines
 * that describe it. OpenDocument makes a path absolute, looks for it among the open documents and
 * reads the file only when it is new or must be reverted; either way the result becomes the active
 * document. LogCall appends the state as it stands at that moment, so a caller changes the state
 * first and logs afterwards.
 */
#include "word_state.h"

#include <windows.h>

#include "e2e_log.h"
#include "e2e_names.h"

namespace word {
namespace {

std::wstring FileName(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::string StateText() {
    const State& state = Word();
    std::string text = " | visible=" + std::string(state.visible ? "yes" : "no") +
                       " window=" + std::to_string(state.windowState) + " active=";
    if (state.active) {
        text += e2e::Quoted(FileName(state.active->path));
        if (state.active->unsaved) text += " (unsaved)";
    } else {
        text += "none";
    }
    const Selection& selection = state.selection;
    text += " selection=";
    if (selection.document) {
        // `end` is exclusive: start 6 and end 11 log five characters.
        text += e2e::Quoted(selection.document->text.substr(
                    selection.start, selection.end - selection.start)) +
                " at " + std::to_string(selection.start) + " in " +
                e2e::Quoted(FileName(selection.document->path));
    } else {
        text += "none";
    }
    return text;
}

// Windows treats "a\\b" as "a\b"; so does the stand-in when it tells documents apart.
std::wstring FullPath(const std::wstring& path) {
    wchar_t buffer[MAX_PATH * 2];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, buffer, nullptr);
    // Zero means failure, and a result of 520 or more means the buffer was too small; both fall
    // back to the path as given.
    return length && length < MAX_PATH * 2 ? std::wstring(buffer, length) : path;
}

bool ReadText(const std::wstring& path, std::wstring& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // `text` is still untouched here, which lets a failed revert keep the document's contents.
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    // The first call only counts: the three UTF-8 bytes of "aé" need two wide characters. The
    // explicit byte count keeps a terminator out of the text.
    text.assign(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, 0),
                L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                        static_cast<int>(text.size()));
    return true;
}

}  // namespace

State& Word() {
    static State state;
    return state;
}

void LogCall(std::string_view line) { LogEvent(std::string(line) + StateText()); }

void LogEvent(std::string_view line) { e2e::Log(e2e::kLogVariable, "word", line); }

std::shared_ptr<Document> OpenDocument(const std::wstring& path, bool readOnly, bool revert) {
    const std::wstring full = FullPath(path);
    State& state = Word();
    for (const auto& document : state.documents) {
        // The comparison ignores case, so "C:\A.txt" finds an open "c:\a.txt".
        if (CompareStringOrdinal(document->path.c_str(), -1, full.c_str(), -1, TRUE) != CSTR_EQUAL) {
            continue;
        }
        if (revert && ReadText(full, document->text)) document->unsaved = false;
        state.active = document;
        return document;
    }
    auto document = std::make_shared<Document>();
    document->path = full;
    document->readOnly = readOnly;
    // Reading comes before the document is listed, so a failure leaves the open documents and the
    // active one as they were.
    if (!ReadText(full, document->text)) return nullptr;
    state.documents.push_back(document);
    state.active = document;
    return document;
}

}  // namespace word
