/*
 * Runs a child program with its standard output on a pipe, collects that output until end of file,
 * then reaps the child. The two small owners release the pipe ends and spawn actions on every
 * return.
 */
#include "platform/libreoffice/helper_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

extern char** environ;

namespace guide {
namespace {

// One owner per descriptor: every path out of RunAndReadOutput closes both ends.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Get() const { return fd_; }
    // Resetting to -1 makes a second call harmless: the destructor after an early Close cannot
    // close a number the system has since reused.
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

std::string ReadAll(int fd, const WaitReadable& wait) {
    std::string output;
    char buffer[4096];
    for (;;) {
        // Waits before every read, including the retry after EINTR, so a caller's event loop runs
        // between chunks.
        wait(fd);
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            output.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return output;
        }
    }
}

void WaitFor(pid_t child) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void BlockingWait(int) {}

std::optional<std::string> RunAndReadOutput(const std::vector<std::string>& arguments,
                                            const WaitReadable& wait) {
    int ends[2];
    // Close-on-exec keeps both pipe ends out of the new program; the copy made by dup2 lacks the
    // flag and stays open as its output.
    if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), STDOUT_FILENO);

    std::vector<char*> argv;
    // The pointers lead into `arguments`, which outlives the spawn call.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, argv[0], actions.Get(), nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    writeEnd.Close();  // so that the read ends when the child does
    std::string output = ReadAll(readEnd.Get(), wait);
    // Reaped only after the output is drained: a child blocked on a full pipe would never exit.
    // Its exit status is not looked at.
    WaitFor(child);
    return output;
}

std::string ExecutableFolder() {
    char path[PATH_MAX];
    // readlink adds no terminator, so the returned length alone bounds the string.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "./";
    std::string folder(path, static_cast<std::size_t>(length));
    // Keeps the slash: "/opt/guide/app" has its last one at 10, giving the 11 characters
    // "/opt/guide/".
    return folder.substr(0, folder.rfind('/') + 1);
}

}  // namespace guide
