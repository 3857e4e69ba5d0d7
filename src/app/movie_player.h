#pragma once

#include <optional>
#include <string>

#include "platform/services.h"

namespace guide {

// The browser mode's player, relative to the program folder: where the Windows folder ships it.
inline constexpr char16_t kBrowserPlayerEntry[] = u"ruffle\\ruffle.js";

enum class MoviePlayer {
    Control,  // the registered movie control, in the program's window
    Browser,  // the open-source player on a page the program serves to the user's browser
    Missing,  // neither: the missing-player message
};

// Which player plays the movie: the registered control first; without it, the browser mode
// where the edition has one and its player is beside the program; otherwise none.
MoviePlayer ChooseMoviePlayer(bool controlRegistered, const PlatformServices& platform);

// How the browser mode opens its page: a browser program with its arguments, or the address
// itself for the shell to open in the default browser.
struct BrowserLaunch {
    std::u16string file;
    std::optional<std::u16string> parameters;
};

// Edge, where the system names its executable, in its app mode (a window without the
// browser's toolbars); otherwise the default browser.
BrowserLaunch ChooseBrowserLaunch(const std::optional<std::u16string>& edgeExecutable,
                                  const std::u16string& address);

}  // namespace guide
