/*
 * Runs a link action against platform services that write down each request instead of carrying it
 * out. Record keeps one log and gives the recording shell, message boxes and search a reference to
 * it, so entries stand in the order the action made them. File tests and XML reading are real: the
 * first are passed on to the given file system, the second goes through the caller's parser. An
 * exception that leaves the action becomes an error box entry if ExceptionBoxText has a text for
 * it.
 */
#include "recorded_actions.h"

#include <exception>
#include <functional>

#include "links/link_actions.h"

namespace guide::links_tool {
namespace {

// The link actions never touch the registry or automation (the document search, recorded
// here, is the one that would); they are there because the platform has them.
class NoRegistry final : public Registry {
public:
    std::unique_ptr<RegistryKey> OpenClassesRootKey(const std::u16string&, std::uint32_t) override {
        return nullptr;
    }
};

class NoAutomation final : public Automation {
public:
    Connection Connect(std::u16string_view, std::u16string_view) override {
        throw Exception(u"guide-links starts no automation server");
    }
};

class RecordingShell final : public Shell {
public:
    explicit RecordingShell(std::vector<Action>& log) : log_(log) {}
    void Execute(NativeWindow, const std::u16string& verb, const std::u16string& file,
                 const std::optional<std::u16string>&,
                 const std::optional<std::u16string>& directory, int) override {
        // The window, the optional argument before the directory and the show command are not
        // kept, so two calls that differ only there compare equal.
        log_.push_back({Action::Kind::Shell, verb, file, directory, {}});
    }

private:
    std::vector<Action>& log_;
};

// The platform's file test, remembering the last path asked about.
class RecordingFiles final : public FileSystem {
public:
    explicit RecordingFiles(const FileSystem& files) : files_(files) {}
    bool FileExists(const std::u16string& path) const override {
        // Stored before the question is passed on, so the path is remembered whatever the answer
        // is.
        lastTested = path;
        return files_.FileExists(path);
    }
    // Empty until the first test, then overwritten by each new one. It is mutable because
    // FileExists is const.
    mutable std::u16string lastTested;

private:
    const FileSystem& files_;
};

class RecordingMessages final : public MessageBoxes {
public:
    RecordingMessages(std::vector<Action>& log, const RecordingFiles& files)
        : log_(log), files_(files) {}
    void ShowPlain(const std::u16string& text) override {
        // ShowPlain is given only the text, so the path is taken from the last file test. This is
        // right only while the action tests the file just before it shows the message.
        log_.push_back({Action::Kind::Message, {}, files_.lastTested, {}, text});
    }
    void ShowError(const std::u16string& text) override {
        log_.push_back({Action::Kind::ErrorBox, {}, {}, {}, text});
    }

private:
    std::vector<Action>& log_;
    const RecordingFiles& files_;
};

class RecordingSearch final : public DocumentSearch {
public:
    explicit RecordingSearch(std::vector<Action>& log) : log_(log) {}
    void SearchInWordDocument(const std::u16string& documentPath,
                              const std::u16string& text) override {
        log_.push_back({Action::Kind::Search, {}, documentPath, {}, text});
    }

private:
    std::vector<Action>& log_;
};

using LinkAction = void (*)(const LinkContext&, const std::u16string&);

std::vector<Action> Record(LinkAction action, const std::u16string& key,
                           const std::u16string& programFolder, const FileSystem& files,
                           XmlParser& xml) {
    std::vector<Action> log;
    // The recorders hold references to log, and messages also holds one to tests, so both must be
    // declared before the objects that use them.
    NoRegistry registry;
    NoAutomation automation;
    RecordingShell shell(log);
    RecordingFiles tests(files);
    RecordingMessages messages(log, tests);
    RecordingSearch search(log);
    PlatformServices platform{registry, shell, messages, tests, xml, automation, programFolder};
    try {
        action(LinkContext{platform, nullptr, search}, key);
    } catch (...) {
        // What the application's exception handler would show for it.
        if (auto text = ExceptionBoxText(std::current_exception()))
            log.push_back({Action::Kind::ErrorBox, {}, {}, {}, std::move(*text)});
    }
    return log;
}

}  // namespace

LinkActions RecordLinkActions(const std::u16string& key, const std::u16string& programFolder,
                              const FileSystem& files, XmlParser& xml) {
    // Two separate runs, each with its own log and its own last tested path, so nothing "exec" did
    // can show up under "open".
    return {Record(&ExecLink, key, programFolder, files, xml),
            Record(&OpenLinkFolder, key, programFolder, files, xml)};
}

}  // namespace guide::links_tool
