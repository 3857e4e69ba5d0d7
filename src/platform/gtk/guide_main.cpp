// The Linux edition's entry: guide [FOLDER]. FOLDER holds main.swf, ident.xml and the
// documents; without it, the program's own folder, as on Windows.

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/startup.h"
#include "platform/automation.h"
#include "platform/gtk/gio_shell.h"
#include "platform/gtk/gtk_application.h"
#include "platform/gtk/gtk_message_boxes.h"
#include "platform/gtk/native_paths.h"
#include "platform/gtk/nested_wait.h"
#include "platform/gtk/player_files.h"
#include "platform/gtk/script_engine_options.h"
#include "platform/libreoffice/libreoffice_search.h"

namespace {

// The player's own page: where the missing-player message sends the user.
constexpr char16_t kPlayerPage[] = u"https://ruffle.rs/";

// No automation server exists for this edition; nothing asks for one.
class NoAutomation final : public guide::Automation {
public:
    Connection Connect(std::u16string_view, std::u16string_view) override {
        throw guide::Exception(u"Automation is not available");
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace guide;
    if (argc > 2) {
        std::fprintf(stderr, "usage: guide [FOLDER]\n");
        return 2;
    }
    std::optional<std::filesystem::path> folder;
    if (argc == 2) folder = std::filesystem::path(argv[1]);
    // Before any thread or web view: the page's web process inherits the environment.
    gtk::SetScriptEngineOptions();

    const std::u16string programFolder = gtk::ProgramFolderText(folder);
    const gtk::NativePaths paths(programFolder);
    gtk::GtkGuideApplication application(paths);
    // Outside the try: the handler below shows its box through them.
    std::unique_ptr<MessageBoxes> messages;
    try {
        const auto registry = gtk::CreatePlayerRegistry(gtk::PlayerFolder());
        const auto shell = gtk::CreateShell(paths);
        messages = gtk::CreateMessageBoxes(application);
        application.SetMessageBoxes(*messages);
        const auto files = gtk::CreateFileSystem(paths);
        const auto xml = gtk::CreateXmlParser(paths);
        NoAutomation automation;
        PlatformServices platform{*registry,  *shell,        *messages,   *files,
                                  *xml,       automation,    programFolder, kPlayerPage,
                                  PathStyle::Posix};
        // Documents are searched in LibreOffice Writer, found as the link table's paths are.
        LibreOfficeSearch documentSearch(
            *messages, [&paths](const std::u16string& path) { return paths.FindFile(path); },
            gtk::WaitReadableInMainLoop);
        return RunGuide(application, platform, &documentSearch);
    } catch (...) {
        application.HandleException(std::current_exception());
        return 1;
    }
}
