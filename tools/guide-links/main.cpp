// guide-links: checks a guide folder's link table with the program's own rules.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tool.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using guide::links_tool::ToolRun;

#ifdef _WIN32
// A console shows UTF-16 written as such; a pipe or file gets UTF-8.
void Write(DWORD handleId, std::FILE* stream, const std::string& utf8) {
    if (utf8.empty()) return;
    const HANDLE handle = GetStdHandle(handleId);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        const std::u16string text = guide::Utf8ToUtf16(utf8);
        DWORD written = 0;
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

void Emit(const ToolRun& run) {
    Write(STD_OUTPUT_HANDLE, stdout, run.out);
    Write(STD_ERROR_HANDLE, stderr, run.err);
}
#else
void Emit(const ToolRun& run) {
    std::fwrite(run.out.data(), 1, run.out.size(), stdout);
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
}
#endif

int Run(const std::vector<std::u16string>& arguments) {
    ToolRun run;
    try {
        const auto files = guide::CreateFileSystem();
        const auto xml = guide::CreateXmlParser();
        run = guide::links_tool::RunTool(arguments, {*files, *xml});
    } catch (const guide::Exception& failure) {
        run.err = "guide-links: " + guide::Utf16ToUtf8(failure.Message()) + "\n";
    } catch (const std::exception& failure) {
        run.err = std::string("guide-links: ") + failure.what() + "\n";
    }
    Emit(run);
    return run.status;
}

}  // namespace

#ifdef _WIN32
// Wide arguments: keys and folder names may hold any character, not only the ANSI page's.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    return Run(arguments);
}
#else
int main(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(guide::Utf8ToUtf16(argv[i]));
    return Run(arguments);
}
#endif
