#include "app/startup.h"

#include "app/MainUnit.h"

namespace guide {
namespace {

// The window's creation step: a failure of the creation handler is shown and start-up goes
// on, except when the movie control itself could not be made.
bool CreateForm(TForm1& form, Application& application) {
    try {
        form.FormCreate();
    } catch (const EControlCreateError&) {
        application.HandleException(std::current_exception());
        return false;
    } catch (...) {
        application.HandleException(std::current_exception());
    }
    return true;
}

}  // namespace

int RunGuide(Application& application, PlatformServices& platform,
             DocumentSearch* documentSearch) {
    application.Initialize();
    application.SetTitle(kApplicationTitle);
    const auto window = application.CreateMainWindow(kApplicationTitle);
    TForm1 form(*window, application, platform, documentSearch);
    if (!CreateForm(form, application)) return 1;
    application.Run(*window);
    return 0;
}

}  // namespace guide
