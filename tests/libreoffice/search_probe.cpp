// Runs the LibreOffice search for each DOCUMENT TEXT pair of its command line, one after
// the other as the program would, and prints what the user was shown ("box: TEXT") and how
// long each search took from the call to its return ("time: MS").
#include <chrono>
#include <cstdio>

#include "platform/libreoffice/libreoffice_search.h"
#include "platform/text.h"

namespace {

class PrintingBoxes final : public guide::MessageBoxes {
public:
    void ShowPlain(const std::u16string& text) override { Print("box", text); }
    void ShowError(const std::u16string& text) override { Print("error box", text); }

private:
    static void Print(const char* kind, const std::u16string& text) {
        std::printf("%s: %s\n", kind, guide::Utf16ToUtf8(text).c_str());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s DOCUMENT TEXT [DOCUMENT TEXT]...\n", argv[0]);
        return 2;
    }
    PrintingBoxes boxes;
    guide::LibreOfficeSearch search(boxes);
    for (int i = 1; i + 1 < argc; i += 2) {
        const auto start = std::chrono::steady_clock::now();
        search.SearchInWordDocument(guide::Utf8ToUtf16(argv[i]), guide::Utf8ToUtf16(argv[i + 1]));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        std::printf("time: %lld\n", static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
        std::fflush(stdout);
    }
    return 0;
}
