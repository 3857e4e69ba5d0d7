/*
 * Makes two start choices without acting on them: which player shows the movie, and how the
 * browser mode opens its page.
 */
#include "app/movie_player.h"

namespace guide {

MoviePlayer ChooseMoviePlayer(bool controlRegistered, const PlatformServices& platform) {
    if (controlRegistered) return MoviePlayer::Control;
    // The factory is tested as well as the file because FormCreate calls it without a check once
    // Browser is chosen.
    if (platform.createBrowserMovieControl &&
        platform.files.FileExists(platform.programFolder + kBrowserPlayerEntry))
        return MoviePlayer::Browser;
    return MoviePlayer::Missing;
}

BrowserLaunch ChooseBrowserLaunch(const std::optional<std::u16string>& edgeExecutable,
                                  const std::u16string& address) {
    if (edgeExecutable) {
        // The value may quote the path, as command lines do.
        std::u16string file = *edgeExecutable;
        // The size check keeps a lone quote from counting as a pair. A value of just two quotes
        // becomes empty and falls through to the default browser.
        if (file.size() >= 2 && file.front() == u'"' && file.back() == u'"')
            file = file.substr(1, file.size() - 2);
        if (!file.empty()) return {file, u"--app=" + address};
    }
    return {address, std::nullopt};
}

}  // namespace guide
