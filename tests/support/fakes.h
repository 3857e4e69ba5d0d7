/*
 * Stands in for the platform layer with in-memory objects, so that tests run the program's core
 * without a real shell, registry, browser control or XML parser. FakePlatform owns the shared log
 * and the fakes, and passes them on as one PlatformServices. A test sets inputs and failure
 * switches first, runs the core, then compares the log and the fakes' public fields.
 * FakeApplication makes the FakeMainWindow, which in turn holds the FakeMovieControl, so a movie
 * command raised on the window reaches the handler that the core registered. The file system and
 * the XML parser keep out of the log: they answer from their maps and sets.
 */
#pragma once

// Recording fakes of the platform interfaces. Every fake writes what it was asked to do into
// one shared log, so that tests can assert on the order of effects across services.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fake_automation.h"
#include "platform/application.h"
#include "platform/services.h"
#include "platform/text.h"

namespace guide::testing {

using Log = std::vector<std::string>;

// Log entries are UTF-8, so expected lines can be written as ordinary narrow strings, Cyrillic
// included.
inline std::string U8(const std::u16string& text) { return Utf16ToUtf8(text); }

inline std::string Optional(const std::optional<std::u16string>& text) {
    return text ? U8(*text) : "<none>";
}

class FakeFileSystem final : public FileSystem {
public:
    // Paths match exactly, with no folding of case or separators, so a test must list a path just
    // as the core builds it.
    std::set<std::u16string> files;
    bool FileExists(const std::u16string& path) const override { return files.count(path) != 0; }
};

// An in-memory node: an element with attributes and children, or a text-like node.
struct FakeNodeData {
    // False makes the reader skip the node without a visit and without looking at its children.
    bool element = true;
    std::map<std::u16string, std::u16string> attributes;
    std::vector<FakeNodeData> children;
};

// Both arguments are taken by value and moved, so nested calls can build a whole tree in one
// expression.
inline FakeNodeData Element(std::map<std::u16string, std::u16string> attributes,
                            std::vector<FakeNodeData> children = {}) {
    return {true, std::move(attributes), std::move(children)};
}

inline FakeNodeData Comment() { return {false, {}, {}}; }

// A parser over in-memory documents keyed by path; counts the reads under way.
class FakeXmlParser final : public XmlParser {
public:
    std::map<std::u16string, FakeNodeData> documents;
    // While set, each Read throws it after counting the load but before looking for the document,
    // so the path need not exist.
    std::optional<EDOMParseError> failure;
    int loads = 0;
    // Is 0 whenever no Read is running; a Read started from inside a visit raises it to 2.
    int liveDocuments = 0;

    // Visits elements in pre-order, the root at depth 0, until the visitor returns Stop. A path
    // that is not in `documents` throws std::out_of_range from at(). The visitor must not change
    // the documents, because the stack holds pointers into them.
    void Read(const std::u16string& path,
              const std::function<WalkStep(const XmlElement&)>& visit) override {
        ++loads;
        if (failure) throw *failure;
        // Made before the lookup and released by scope, so the count drops again when at() or the
        // visitor throws.
        const Reading reading(liveDocuments);
        // Document order, with an explicit stack of the nodes still to visit.
        std::vector<std::pair<const FakeNodeData*, int>> pending{{&documents.at(path), 0}};
        bool stopped = false;
        while (!pending.empty() && !stopped) {
            // Copies the pair, since pop_back destroys the entry it came from.
            const auto [node, depth] = pending.back();
            pending.pop_back();
            if (!node->element) continue;
            stopped = visit(VisitedElement(*node, depth)) == WalkStep::Stop;
            // Pushed in reverse because the stack gives back the last one first. With children A
            // and B, B goes in before A; A is popped next, and A's own children are visited before
            // B.
            for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
                pending.push_back({&*child, depth + 1});
        }
    }

private:
    // Holds the live count up for one scope. Copying is deleted, as a copy would lower the count a
    // second time.
    class Reading {
    public:
        explicit Reading(int& live) : live_(live) { ++live_; }
        ~Reading() { --live_; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        int& live_;
    };

    // A view of one node, created as a temporary for a single visit; a visitor that kept a
    // reference to it would be left with a dangling one.
    class VisitedElement final : public XmlElement {
    public:
        VisitedElement(const FakeNodeData& data, int depth) : data_(data), depth_(depth) {}
        int Depth() const override { return depth_; }
        // Nodes in memory have no source text, so there is no line to report.
        int Line() const override { return 0; }
        std::optional<std::u16string> Attribute(std::u16string_view name) const override {
            // The map's default comparison takes only its own key type, hence the temporary
            // string.
            const auto found = data_.attributes.find(std::u16string(name));
            if (found == data_.attributes.end()) return std::nullopt;
            return found->second;
        }
        bool AttributeEquals(std::u16string_view name, std::u16string_view value) const override {
            // Compares an optional with a text, so a missing attribute equals nothing, not even an
            // empty value.
            return Attribute(name) == value;
        }

    private:
        const FakeNodeData& data_;
        int depth_;
    };
};

// The handle of every fake main window, so that the recording shell can name its owner.
inline int mainWindowToken = 0;
// Only the address counts. An inline variable has one address in the whole program, so the handle
// compares equal in every test source.
inline const NativeWindow kMainWindow = &mainWindowToken;

// Separates a call with no owner from one with the wrong owner, so a failed comparison shows which
// happened.
inline std::string OwnerName(NativeWindow owner) {
    if (owner == kMainWindow) return "main";
    return owner ? "other" : "none";
}

class FakeShell final : public Shell {
public:
    explicit FakeShell(Log& log) : log_(log) {}

    void Execute(NativeWindow owner, const std::u16string& verb, const std::u16string& file,
                 const std::optional<std::u16string>& parameters,
                 const std::optional<std::u16string>& directory, int showCommand) override {
        log_.push_back("shell " + U8(verb) + " " + U8(file) + " params=" + Optional(parameters) +
                       " dir=" + Optional(directory) + " show=" + std::to_string(showCommand) +
                       " owner=" + OwnerName(owner));
    }

private:
    Log& log_;
};

class FakeMessageBoxes final : public MessageBoxes {
public:
    explicit FakeMessageBoxes(Log& log) : log_(log) {}
    void ShowPlain(const std::u16string& text) override { log_.push_back("box: " + U8(text)); }
    void ShowError(const std::u16string& text) override { log_.push_back("error box: " + U8(text)); }

private:
    Log& log_;
};

// Grants the access masks listed for a key; logs every open and close.
class FakeRegistry final : public Registry {
public:
    explicit FakeRegistry(Log& log) : log_(log) {}
    // Masks are compared whole, not bit by bit: a key granted only 1 refuses a request for 3.
    std::map<std::u16string, std::set<std::uint32_t>> granted;

    std::unique_ptr<RegistryKey> OpenClassesRootKey(const std::u16string& subKey,
                                                    std::uint32_t access) override {
        // The count comes first so that operator[] is reached only for a listed key and does not
        // add an empty entry for an unknown one.
        const bool open = granted.count(subKey) && granted[subKey].count(access);
        log_.push_back("registry open " + U8(subKey) + " " + std::to_string(access) +
                       (open ? " ok" : " refused"));
        if (!open) return nullptr;
        return std::make_unique<Key>(log_);
    }

private:
    // Logs the close from its destructor, which places it in the log at the moment the core lets
    // go of the key.
    class Key final : public RegistryKey {
    public:
        explicit Key(Log& log) : log_(log) {}
        ~Key() override { log_.push_back("registry close"); }

    private:
        Log& log_;
    };
    Log& log_;
};

// Logs every property call; a property named in `refuse` throws as a refusing control does.
class FakeMovieControl final : public MovieControl {
public:
    explicit FakeMovieControl(Log& log) : log_(log) {}
    // Takes the names passed to Call below, such as "Movie" or "TotalFrames", not the method
    // names.
    std::set<std::string> refuse;
    std::int32_t frames = 0;

    void SetMovie(const std::u16string& path) override { Call("Movie", U8(path)); }
    std::int32_t TotalFrames() override {
        Call("TotalFrames", "");
        return frames;
    }
    void SetBackgroundColor(std::int32_t colour) override {
        Call("BackgroundColor", std::to_string(colour));
    }
    // True is written as -1, the value of a true VARIANT_BOOL.
    void SetMenu(bool enabled) override { Call("Menu", enabled ? "-1" : "0"); }
    void SetScale(const std::u16string& mode) override { Call("Scale", U8(mode)); }

private:
    void Call(const std::string& property, const std::string& value) {
        // Throws before logging, so the log lists only the calls that were accepted.
        if (refuse.count(property)) throw Exception(u"Свойство отклонено: " + Utf8ToUtf16(property));
        log_.push_back("control " + property + (value.empty() ? "" : " " + value));
    }
    Log& log_;
};

class FakeMainWindow final : public MainWindow {
public:
    FakeMainWindow(Log& log, std::u16string caption)
        : control(log), log_(log), caption_(std::move(caption)) {}

    FakeMovieControl control;
    bool failCreation = false;
    std::vector<std::uint8_t> controlData;
    // Filled by a successful CreateMovieControl; until then there is no handler to raise commands
    // on.
    TShockwaveFlashFSCommand onFSCommand;
    TWindowState state = TWindowState::wsNormal;

    std::u16string Caption() const override { return caption_; }
    void SetCaption(const std::u16string& caption) override {
        caption_ = caption;
        log_.push_back("caption " + U8(caption));
    }
    void SetWindowState(TWindowState newState) override {
        state = newState;
        // Any state other than maximized is logged as normal; `state` keeps the exact value.
        log_.push_back(newState == TWindowState::wsMaximized ? "window maximized" : "window normal");
    }
    void Close() override { log_.push_back("window close"); }
    NativeWindow Handle() const override { return kMainWindow; }
    MovieControl& CreateMovieControl(const std::vector<std::uint8_t>& data,
                                     TShockwaveFlashFSCommand handler) override {
        // Fails before anything is logged or stored, so the window looks as if no control had been
        // asked for.
        if (failCreation) throw EControlCreateError(u"Класс не зарегистрирован");
        log_.push_back("control created");
        controlData = data;
        onFSCommand = std::move(handler);
        return control;
    }

    // Called when the control is destroyed, to see what is still there at that moment.
    std::function<void()> onDestroyControl;
    int controlsDestroyed = 0;
    // Only counts and calls the hook. The control is a member and the handler stays stored, so
    // both remain usable until the window itself goes.
    void DestroyMovieControl() override {
        ++controlsDestroyed;
        if (onDestroyControl) onDestroyControl();
    }

    // Raises a movie command the way the control's event does.
    void Raise(const std::u16string& command, const std::u16string& args) {
        // Needs an earlier CreateMovieControl that succeeded, as that is what stores the handler.
        onFSCommand(control, command, args);
    }

private:
    Log& log_;
    std::u16string caption_;
};

class FakeApplication final : public Application {
public:
    explicit FakeApplication(Log& log) : log_(log) {}
    // Does not own the window: the caller of CreateMainWindow does, and this pointer dangles once
    // that caller destroys it.
    FakeMainWindow* window = nullptr;
    bool failControlCreation = false;
    bool refuseMovie = false;

    void Initialize() override { log_.push_back("initialize"); }
    void SetTitle(const std::u16string& title) override { log_.push_back("title " + U8(title)); }
    std::unique_ptr<MainWindow> CreateMainWindow(const std::u16string& caption) override {
        log_.push_back("create window " + U8(caption));
        auto created = std::make_unique<FakeMainWindow>(log_, caption);
        // The switches are copied into the window as it is made, so setting them on the
        // application afterwards has no effect on it.
        created->failCreation = failControlCreation;
        if (refuseMovie) created->control.refuse.insert("Movie");
        window = created.get();
        return created;
    }
    // Returns at once instead of pumping messages; tests raise events on the window themselves.
    void Run(MainWindow&) override { log_.push_back("run"); }
    void Terminate() override { log_.push_back("terminate"); }
    void HandleException(std::exception_ptr failure) noexcept override {
        // A failure for which ExceptionBoxText gives no text is still logged, as "<not shown>", so
        // that it can be asserted on.
        log_.push_back("handled: " + U8(ExceptionBoxText(failure).value_or(u"<not shown>")));
    }

private:
    Log& log_;
};

// Everything the core reaches, wired to one log.
struct FakePlatform {
    // Must stay the first member: the fakes bind to it while they are constructed, and members are
    // destroyed in reverse order, so it outlives them.
    Log log;
    FakeRegistry registry{log};
    FakeShell shell{log};
    FakeMessageBoxes messages{log};
    FakeFileSystem files;
    FakeXmlParser xml;
    FakeApplication application{log};
    FakeAutomation automation{log};
    // The folder ends with a separator because the program joins its paths by concatenation.
    PlatformServices services{registry, shell, messages, files, xml, automation, u"C:\\Guide\\"};

    // The browser mode's control, once EnableBrowserMode has given the platform one.
    FakeMovieControl browserControl{log};
    TShockwaveFlashFSCommand browserOnFSCommand;
    void EnableBrowserMode() {
        // The lambda captures `this`, so the platform must stay where it is after this call; a
        // copy or a move would leave the callback pointing at the old object.
        services.createBrowserMovieControl = [this](TShockwaveFlashFSCommand handler) -> MovieControl& {
            log.push_back("browser control created");
            browserOnFSCommand = std::move(handler);
            return browserControl;
        };
    }
};

}  // namespace guide::testing
