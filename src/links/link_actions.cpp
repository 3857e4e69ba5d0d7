/*
 * Runs the movie's link commands in three steps: look the key up in the link table, let the
 * decision functions choose, then carry the choice out. Decisions are plain values, so the effects
 * on the shell, the message box and the document search are all started from CarryOut.
 */
#include "links/link_actions.h"

#include "links/link_table.h"

namespace guide {
namespace {

// Returns a plain LinkEntry, which becomes an engaged optional when passed on. On this path it is
// an empty file and folder, not an absent entry, that lead to no action.
LinkEntry LookUp(const LinkContext& context, const std::u16string& argument) {
    const PlatformServices& platform = context.platform;
    return ReadLinkEntry(argument, platform.programFolder, platform.files, platform.xml);
}

}  // namespace

void CarryOut(const LinkContext& context, const LinkDecision& decision) {
    PlatformServices& platform = context.platform;
    // The visitor needs a branch for each kind of decision; a new kind without one does not
    // compile.
    std::visit(Overloaded{
                   [](const NoAction&) {},
                   [&](const ShellCall& call) {
                       platform.shell.Execute(context.owner, call.verb, call.file, std::nullopt,
                                              call.directory, call.showCommand);
                   },
                   [&](const MissingFileMessage& message) {
                       platform.messages.ShowPlain(message.text);
                   },
                   [&](const DocumentSearchCall& search) {
                       context.search.SearchInWordDocument(search.path, search.text);
                   },
               },
               decision);
}

void ExecLink(const LinkContext& context, const std::u16string& argument) {
    const PlatformServices& platform = context.platform;
    CarryOut(context, DecideExec(argument, LookUp(context, argument), platform.programFolder,
                                 platform.pathStyle, platform.files));
}

// Only the entry's folder matters here, so neither the key nor the file system is passed on.
void OpenLinkFolder(const LinkContext& context, const std::u16string& argument) {
    const PlatformServices& platform = context.platform;
    CarryOut(context,
             DecideOpen(LookUp(context, argument), platform.programFolder, platform.pathStyle));
}

}  // namespace guide
