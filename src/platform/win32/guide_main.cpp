// The program's entry: the Windows services, then the start-up sequence.

#include <windows.h>

#include "app/startup.h"
#include "platform/win32/automation_win32.h"
#include "platform/win32/message_box.h"
#include "platform/win32/system_services.h"
#include "platform/win32/win32_application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace guide;
    // Declared outside the try block because the handler below still needs it; the services made
    // inside are already destroyed when the handler runs.
    win32::Win32Application application(instance);
    try {
        const auto registry = win32::CreateRegistry();
        const auto shell = win32::CreateShell();
        const auto messages = win32::CreateMessageBoxes(application);
        const auto files = CreateFileSystem();
        const auto xml = CreateXmlParser();
        const auto automation = win32::CreateAutomation();
        // Declared after the services it is given, so it is destroyed before them.
        PlatformServices platform{*registry, *shell, *messages, *files, *xml, *automation,
                                  win32::ProgramFolder()};
        // The callback captures by reference and reads the program folder from this very object
        // when called, so it may be used only while these locals live, which covers the whole of
        // RunGuide.
        platform.createBrowserMovieControl = [&](TShockwaveFlashFSCommand onFSCommand) -> MovieControl& {
            return application.CreateBrowserMovieControl(platform.programFolder, *shell,
                                                         std::move(onFSCommand));
        };
        return RunGuide(application, platform);
    } catch (...) {
        // Start-up itself failed (no apartment, no window): shown, and the program ends.
        application.HandleException(std::current_exception());
        return 1;
    }
}
