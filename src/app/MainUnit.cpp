/*
 * Connects the main window to its movie and to document searches. FormCreate picks a player,
 * creates its control, loads the movie and adds the frame count to the caption. From then on,
 * commands sent by the movie come back through ShockwaveFlash1FSCommand to the command table,
 * which acts on the window, the control or the links. A link with a search text can return to this
 * class, because links_ falls back to the form itself as the document search.
 */
#include "app/MainUnit.h"

#include <array>
#include <cstdint>

#include "app/control_data.h"
#include "app/movie_commands.h"
#include "app/movie_player.h"
#include "platform/text.h"

namespace guide {
namespace {

// KEY_READ; then the standard read rights with query value and enumerate subkeys; then
// query value alone. Any one of them granted counts as the player being registered.
constexpr std::array<std::uint32_t, 3> kFlashKeyAccess = {0x20019, 0x20009, 0x0001};

std::u16string MissingPlayerMessage(const std::u16string& page) {
    // Line feed before carriage return, as the guide has always shown it.
    return std::u16string(u"Плеер Shockwave Flash отсутствует в системе\n\r") +
           u"перейдите по адресу " + page;
}

std::u16string FrameCountSuffix(std::int32_t frames) {
    return std::u16string(u" - ( ") + kMovieFileName + u" " + DecimalText(frames) + u" frames)";
}

}  // namespace

TForm1::TForm1(MainWindow& window, Application& application, PlatformServices& platform,
               DocumentSearch* documentSearch)
    : window_(window),
      application_(application),
      platform_(platform),
      links_{platform, window.Handle(), documentSearch ? *documentSearch : *this} {}

TForm1::~TForm1() { window_.DestroyMovieControl(); }

void TForm1::FormCreate() {
    const TShockwaveFlashFSCommand onFSCommand = [this](MovieControl& sender,
                                                        const std::u16string& command,
                                                        const std::u16string& args) {
        ShockwaveFlash1FSCommand(sender, command, args);
    };
    // Both playing cases must set ShockwaveFlash1 before the switch ends, since the lines after it
    // use the pointer. The missing case leaves it null and therefore returns at once.
    switch (ChooseMoviePlayer(IsFlashRegistered(), platform_)) {
        case MoviePlayer::Missing:
            ReportMissingPlayer();
            return;
        case MoviePlayer::Control:
            ShockwaveFlash1 = &window_.CreateMovieControl(ControlData(), onFSCommand);
            break;
        case MoviePlayer::Browser:
            ShockwaveFlash1 = &platform_.createBrowserMovieControl(onFSCommand);
            break;
    }
    ShockwaveFlash1->SetMovie(platform_.programFolder + kMovieFileName);
    // The count is asked of the control after SetMovie has named the file; 120 frames would add "
    // - ( main.swf 120 frames)" to the caption.
    const std::int32_t frames = ShockwaveFlash1->TotalFrames();
    window_.SetCaption(window_.Caption() + FrameCountSuffix(frames));
}

void TForm1::ShockwaveFlash1FSCommand(MovieControl& /*ASender*/, const std::u16string& command,
                                      const std::u16string& args) {
    // The sender is ignored: commands act on the stored control, so ShockwaveFlash1 must be set by
    // the time one arrives.
    DispatchMovieCommand({window_, *ShockwaveFlash1, links_}, command, args);
}

bool TForm1::IsFlashRegistered() {
    // Goes from the widest access to the narrowest, so a key that refuses the wider requests can
    // still be found.
    for (std::uint32_t access : kFlashKeyAccess) {
        if (platform_.registry.OpenClassesRootKey(kFlashClassKey, access)) return true;
    }
    return false;
}

void TForm1::ReportMissingPlayer() {
    platform_.messages.ShowPlain(MissingPlayerMessage(platform_.playerPage));
    platform_.shell.Execute(window_.Handle(), u"open", platform_.playerPage, std::nullopt,
                            std::nullopt, kShowNormal);
    // FormCreate returns normally after this, so start-up still goes on to Run; ending the program
    // rests on this request.
    application_.Terminate();
}

void TForm1::SearchInWordDocument(const std::u16string& documentPath,
                                  const std::u16string& text) {
    // The guide:: prefix is needed: inside the class the plain name finds this member, which hides
    // the free function.
    guide::SearchInWordDocument(platform_.automation, platform_.messages, documentConnections_,
                                documentPath, text);
}

}  // namespace guide
