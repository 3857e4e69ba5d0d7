#pragma once

#include <functional>
#include <string>

#include "platform/automation.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/movie_control.h"
#include "platform/path_style.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/xml.h"

namespace guide {

// Where the missing-player message sends the user, and the page the shell then opens: the
// movie control's download page.
inline constexpr char16_t FlashDownloadPage[] = u"https://get.adobe.com/flashplayer/";

// The outside services the program's logic reaches, and the folder it runs from.
struct PlatformServices {
    Registry& registry;
    Shell& shell;
    MessageBoxes& messages;
    const FileSystem& files;
    XmlParser& xml;
    Automation& automation;
    // The running executable's folder, ending with a backslash: every file the program touches
    // is addressed by plain concatenation onto it.
    std::u16string programFolder;
    // Where the missing-player message sends the user: an edition that plays with another
    // player names that player's page.
    std::u16string playerPage = FlashDownloadPage;
    // How the paths built onto the program folder are written.
    PathStyle pathStyle = PathStyle::Windows;
    // The browser mode, where the edition has one: makes the movie control that plays the
    // movie in the user's browser, steered by the main window (its caption the page's
    // title, its full-screen state the page's). Empty where there is none.
    std::function<MovieControl&(TShockwaveFlashFSCommand onFSCommand)> createBrowserMovieControl = {};
};

}  // namespace guide
