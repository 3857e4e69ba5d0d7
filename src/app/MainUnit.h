#pragma once

#include <string>

#include "docsearch/word_search.h"
#include "links/link_actions.h"
#include "platform/application.h"
#include "platform/main_window.h"
#include "platform/movie_control.h"
#include "platform/services.h"

namespace guide {

inline constexpr char16_t kMovieFileName[] = u"main.swf";

// The movie control's class key; its presence means the player is installed.
inline constexpr char16_t kFlashClassKey[] = u"CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";

// The main window's logic: its creation handler and the movie's command handler.
class TForm1 : private DocumentSearch {
public:
    // Links with a search text go to the word processor through automation, unless the
    // platform brings a document search of its own.
    TForm1(MainWindow& window, Application& application, PlatformServices& platform,
           DocumentSearch* documentSearch = nullptr);
    // The movie control goes first: releasing a document connection can run messages, and
    // no command may reach a form that is going.
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Runs once, after the window's stored settings are applied and before it is shown.
    void FormCreate();

    void ShockwaveFlash1FSCommand(MovieControl& ASender, const std::u16string& command,
                                  const std::u16string& args);

private:
    bool IsFlashRegistered();
    void ReportMissingPlayer();
    void SearchInWordDocument(const std::u16string& documentPath,
                              const std::u16string& text) override;

    MainWindow& window_;
    Application& application_;
    PlatformServices& platform_;
    LinkContext links_;
    MovieControl* ShockwaveFlash1 = nullptr;
    // One per search, each holding its document until the window goes.
    DocumentConnections documentConnections_;
};

}  // namespace guide
