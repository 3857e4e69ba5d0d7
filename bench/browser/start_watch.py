#!/usr/bin/env python3
"""One start of the browser mode's benchmark: the program (guide.exe under Wine, whose
prefix's browser hands the page's address over a named pipe) or the bare page (the same page
from a plain file server, without a program), in Chromium with the profile given. Times, from
just before the start, the page's address handed to the browser (the program only), the
movie's metadata on the page and its first command: for the program, the page's background
in the colour that the command asked for, which only the program's answer gives it; for the
bare page, the command at the page's transport. Then Chromium is closed, as the user closes
it, and the program is awaited.

    start_watch.py program PROFILE LOGS HANDOFF WINEPREFIX [--stretch S] -- COMMAND...
    start_watch.py bare PROFILE LOGS ADDRESS [--stretch S]

Prints one line of names and values: "handoff S frames S command S player
cached|revalidated|fetched exit STATUS" ("-" for what never came; exit "-" for the bare
page). With --stretch, the movie plays on S seconds after its first command, and the line
goes on with each group of processes' memory (KiB) and processor time (s) then, per group
NAME: "NAME.processes N NAME.rss KIB NAME.peak KIB NAME.pss KIB NAME.cpu S NAME.cpu-total
S", and "stretch-load L": the program's process ("guide"), its wineserver, Wine's other
processes in the prefix ("wine") and Chromium's ("chromium"). The peak is VmHWM (summed
over a group), the time utime+stime.
"""

import os
import select
import subprocess
import sys
import time

# The shared module is imported from the source tree, which gets no compiled copy of it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/e2e/browser"))
import devtools  # noqa: E402

LIMIT = 300
TICKS = os.sysconf("SC_CLK_TCK")
COLOUR = "rgb(46, 139, 87)"  # the movie's "bgcolor" "#2E8B57"

# Resolves once the movie's metadata and first command are both known, with the wall-clock
# times (ms) at which each was first seen, and whether the command was there before the
# watcher was.
PROGRAM_WATCH = """new Promise((resolve) => {
  const at = {};
  const check = () => {
    const now = Date.now();
    if (!at.frames && document.title.endsWith(" frames)")) at.frames = now;
    if (!at.command && document.body && getComputedStyle(document.body).backgroundColor === "%s")
      at.command = now;
    if (at.frames && at.command) { observer.disconnect(); resolve(at); }
  };
  const observer = new MutationObserver(check);
  observer.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
  check();
  at.late = !!at.command;
  at.framesLate = !!at.frames;
})""" % COLOUR

BARE_WATCH = """new Promise((resolve) => {
  const check = () => {
    const at = window.benchArrivals || {};
    if (at.error || (at.frames && at.command)) resolve(at);
  };
  document.addEventListener("bench-arrival", check);
  check();
})"""

# Where the player's WebAssembly came from: the browser's cache as it stood ("cached"), the
# cache after the server said it had not changed ("revalidated"), or the server ("fetched").
PLAYER_SOURCE = """(() => {
  const wasm = performance.getEntriesByType("resource").find((e) => e.name.endsWith(".wasm"));
  if (!wasm) return "none";
  if (wasm.transferSize === 0) return "cached";
  return wasm.transferSize < wasm.encodedBodySize ? "revalidated" : "fetched";
})()"""


def fail(message):
    print("start_watch: " + message, file=sys.stderr, flush=True)
    sys.exit(1)


def read_address(handoff, program):
    """The first address the prefix's browser writes to the named pipe HANDOFF."""
    # Opened for writing too, so that the pipe never reads as closed before the browser's
    # script has written.
    pipe = os.open(handoff, os.O_RDWR | os.O_NONBLOCK)
    text = b""
    end = time.monotonic() + LIMIT
    while b"\n" not in text:
        if program.poll() is not None:
            fail("guide.exe ended with status %d before it opened the browser" % program.returncode)
        if time.monotonic() > end:
            fail("no address handed to the browser within %d s" % LIMIT)
        if select.select([pipe], [], [], 0.5)[0]:
            text += os.read(pipe, 4096)
    os.close(pipe)
    return text.split(b"\n", 1)[0].decode()


def processes():
    """pid: (parent pid, argv) of every process that can be read."""
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
            with open("/proc/%s/cmdline" % name, "rb") as f:
                argv = f.read().split(b"\0")
        except (OSError, IndexError):
            continue
        found[int(name)] = (parent, [a.decode(errors="replace") for a in argv])
    return found


def in_prefix(pid, prefix):
    try:
        with open("/proc/%d/environ" % pid, "rb") as f:
            return b"WINEPREFIX=" + prefix.encode() in f.read().split(b"\0")
    except OSError:
        return False


def groups(chromium_pid, profile, prefix):
    """name: pids, for the program's process, its wineserver, Wine's others and Chromium's."""
    table = processes()
    result = {"guide": [], "wineserver": [], "wine": [], "chromium": []}
    children = {}
    for pid, (parent, _) in table.items():
        children.setdefault(parent, []).append(pid)
    stack = [chromium_pid]
    while stack:
        pid = stack.pop()
        result["chromium"].append(pid)
        stack.extend(children.get(pid, []))
    # Chromium's crash handler leaves the tree; it names the profile.
    for pid, (_, argv) in table.items():
        if pid not in result["chromium"] and any(profile in a for a in argv):
            result["chromium"].append(pid)
    if prefix:
        for pid, (_, argv) in table.items():
            program = argv[0].replace("\\", "/").rsplit("/", 1)[-1].lower()
            # Windows programs and the server; not the scripts that share the environment.
            if not (program.endswith(".exe") or program.startswith("wineserver")):
                continue
            if pid in result["chromium"] or not in_prefix(pid, prefix):
                continue
            if program == "guide.exe":
                result["guide"].append(pid)
            elif program.startswith("wineserver"):
                result["wineserver"].append(pid)
            else:
                result["wine"].append(pid)
    return {name: pids for name, pids in result.items() if pids}


def cpu_ticks(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError):
        return 0


def memory(pid):
    """(VmRSS, VmHWM, Pss) in KiB; zeros for a process that has gone."""
    values = {}
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in ("VmRSS", "VmHWM"):
                    values[key] = int(rest.split()[0])
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                if line.startswith("Pss:"):
                    values["Pss"] = int(line.split()[1])
    except OSError:
        pass
    return values.get("VmRSS", 0), values.get("VmHWM", 0), values.get("Pss", 0)


def stretch(seconds, chromium_pid, profile, prefix):
    before = {pid: cpu_ticks(pid) for pids in groups(chromium_pid, profile, prefix).values()
              for pid in pids}
    time.sleep(seconds)  # the movie plays on: the stretch measured
    fields = []
    for name, pids in groups(chromium_pid, profile, prefix).items():
        total = [cpu_ticks(pid) for pid in pids]
        during = sum(t - before.get(pid, 0) for pid, t in zip(pids, total))
        rss, peak, pss = (sum(m) for m in zip(*(memory(pid) for pid in pids)))
        fields += ["%s.processes %d" % (name, len(pids)), "%s.rss %d" % (name, rss),
                   "%s.peak %d" % (name, peak), "%s.pss %d" % (name, pss),
                   "%s.cpu %.2f" % (name, during / TICKS),
                   "%s.cpu-total %.2f" % (name, sum(total) / TICKS)]
    with open("/proc/loadavg") as f:
        fields.append("stretch-load " + f.read().split()[0])
    return fields


def watch_page(page, expression):
    """The watcher's result on the page's document: Chromium lists the page before its
    document commits, and a watcher on the one before is destroyed with it."""
    for _ in range(5):
        try:
            return page.evaluate(expression, await_promise=True)
        except devtools.DevToolsError as error:
            if "Execution context was destroyed" not in str(error):
                raise
    fail("the page's document was replaced five times")


def seconds(at, start):
    return "-" if at is None else "%.3f" % (at / 1000 - start)


def main(argv):
    stretch_seconds = None
    if "--stretch" in argv:
        i = argv.index("--stretch")
        stretch_seconds = float(argv[i + 1])
        del argv[i:i + 2]
    kind, profile, logs = argv[0], os.path.abspath(argv[1]), argv[2]
    os.makedirs(logs, exist_ok=True)
    if kind not in ("program", "bare"):
        fail("unknown kind " + kind)
    program, prefix, handoff_at, chromium = None, None, None, None
    start = time.time()
    try:
        if kind == "program":
            handoff, prefix = argv[3], argv[4]
            command = argv[argv.index("--") + 1:]
            program = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                       stdout=open(os.path.join(logs, "guide.log"), "w"),
                                       stderr=subprocess.STDOUT)
            address = read_address(handoff, program)
            handoff_at = time.time() * 1000
            watch = PROGRAM_WATCH
        else:
            address = argv[3]
            watch = BARE_WATCH
        chromium, page = devtools.start_chromium(address, profile,
                                                 os.path.join(logs, "chromium.log"), LIMIT)
        at = watch_page(page, watch)
        if not at:
            fail("the page's watcher failed")
        if at.get("late"):
            fail("the first command came before the watcher could see it")
        if at.get("error"):
            fail("the player failed on the bare page")
        # Metadata there before the watcher has no time of its own.
        frames = None if at.get("framesLate") else at.get("frames")
        fields = ["handoff", seconds(handoff_at, start), "frames", seconds(frames, start),
                  "command", seconds(at.get("command"), start),
                  "player", page.evaluate(PLAYER_SOURCE)]
        if stretch_seconds:
            fields += stretch(stretch_seconds, chromium.pid, profile, prefix)
    except devtools.DevToolsError as error:
        fail(str(error))
    finally:
        # The user closes the browser; the page gone, the program ends by itself within 5 s.
        if chromium:
            chromium.terminate()
            chromium.wait(timeout=LIMIT)
        status = "-"
        if program:
            try:
                status = str(program.wait(timeout=LIMIT))
            except subprocess.TimeoutExpired:
                program.kill()
                fail("guide.exe did not end within %d s of the browser's" % LIMIT)
    print(" ".join(fields[:8] + ["exit", status] + fields[8:]), flush=True)


main(sys.argv[1:])
