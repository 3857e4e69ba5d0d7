/*
 * Maps the names of movie commands to actions on the window, the control and the links.
 * DispatchMovieCommand walks the table, runs the first entry whose name matches and stops; the
 * actions get all they need from the target passed in. Exceptions from an action pass through to
 * the caller.
 */
#include "app/movie_commands.h"

#include <array>
#include <string_view>

#include "app/background_color.h"

namespace guide {
namespace {

using CommandAction = void (*)(const MovieCommandTarget&, const std::u16string& args);

// The action is a plain function pointer, so the table's lambdas cannot capture anything; whatever
// a new command needs has to come through MovieCommandTarget.
struct Command {
    std::u16string_view name;
    CommandAction action;
};

// In the order the names are compared; the first equal name decides.
constexpr std::array<Command, 7> kCommands = {{
    {u"fullscreen",
     [](const MovieCommandTarget& t, const std::u16string& args) {
         // Only the exact text "true" maximises; "TRUE" or an empty argument restores the normal
         // state.
         t.window.SetWindowState(args == u"true" ? TWindowState::wsMaximized
                                                 : TWindowState::wsNormal);
     }},
    {u"bgcolor",
     [](const MovieCommandTarget& t, const std::u16string& args) {
         // The argument is parsed first, so a malformed colour throws before the control is
         // touched.
         t.control.SetBackgroundColor(ParseBackgroundColor(args));
     }},
    {u"showmenu",
     [](const MovieCommandTarget& t, const std::u16string& args) {
         t.control.SetMenu(args == u"true");
     }},
    // "false" selects the mode the movie starts in; everything else crops to fill.
    {u"allowscale",
     [](const MovieCommandTarget& t, const std::u16string& args) {
         t.control.SetScale(args == u"false" ? u"ShowAll" : u"noborder");
     }},
    {u"quit", [](const MovieCommandTarget& t, const std::u16string&) { t.window.Close(); }},
    {u"exec",
     [](const MovieCommandTarget& t, const std::u16string& args) { ExecLink(t.links, args); }},
    {u"open",
     [](const MovieCommandTarget& t, const std::u16string& args) {
         OpenLinkFolder(t.links, args);
     }},
}};

}  // namespace

std::vector<std::u16string_view> MovieCommandNames() {
    std::vector<std::u16string_view> names;
    // The views point at string literals in the constant table, so they stay valid after this
    // function returns.
    for (const Command& command : kCommands) names.push_back(command.name);
    return names;
}

void DispatchMovieCommand(const MovieCommandTarget& target, const std::u16string& command,
                          const std::u16string& args) {
    for (const Command& candidate : kCommands) {
        if (candidate.name == command) {
            candidate.action(target, args);
            return;
        }
    }
}

}  // namespace guide
