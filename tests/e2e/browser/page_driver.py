#!/usr/bin/env python3
"""The user at the browser: takes the addresses that the prefix's browser was handed, opens the
program's page in Chromium on the test's X server, and plays a case's steps on it through
Chromium's DevTools protocol (on the loopback address): clicks on the movie's buttons, each
awaited by its effect, the page's state logged, a hostile page of another origin beside it,
Chromium closed.

Usage: page_driver.py WORK STEPS

WORK holds browser-handoff (one address a line, appended by the prefix's browser), and gets
browser.log (each address handed over, port and secret masked), page.log (the page's state
as the steps log it), neighbour.log (what the neighbour's page reported, the program's port
and secret masked) and chromium/ (its profile). The logs events.log and shell.log in WORK
are read to await the program's effects.

Steps, one a line (# comments):
    await-movie               the page's title completed with the movie's frame count
    click X Y UNTIL           a click at the movie's point (X, Y); then wait for UNTIL:
                              events+1, shell+1, browser+1 (one more line in that log) or
                              js:EXPRESSION (true in the page)
    until UNTIL               the same, without a click
    page                      log the page's title, background, full screen, and whether it
                              says the guide has ended
    screenshot FILE           a PNG of the screen from its corner to the far corner of
                              Chromium's window (which the driver puts in the screen's
                              corner), once the page has drawn twice more (Pillow's X11 grab)
    neighbour PAGE            serve PAGE (beside the steps) from a server of our own on another
                              port, open it in a new tab handed the program's page address
                              as its fragment, wait until its #report says data-done, log its
                              lines, close the tab and stop the server
    close                     close Chromium, as the user closes its window
    await-close               the user plays until closing Chromium's window (no limit)

Each step is printed as it is played, with its comment.
"""

import atexit
import http.server
import json
import os
import re
import signal
import sys
import threading
import urllib.parse

# The shared module is imported from the source tree, which gets no compiled copy of it.
sys.dont_write_bytecode = True
import devtools as chromium_devtools  # noqa: E402

LIMIT = float(os.environ.get("E2E_PAGE_LIMIT", "240"))
STAGE = (544, 401)

work, steps_file = sys.argv[1], sys.argv[2]
handoff = os.path.join(work, "browser-handoff")
page_address = re.compile(r"^http://127\.0\.0\.1:\d+/[0-9A-Za-z_-]+/player\.html$")


def fail(message):
    print("FAIL: page driver: " + message, file=sys.stderr, flush=True)
    sys.exit(1)


def wait_for(what, check, limit=LIMIT):
    try:
        return chromium_devtools.wait_for(what, check, limit)
    except chromium_devtools.DevToolsError as error:
        fail(str(error))


class Handoff:
    """The addresses the prefix's browser was given, in order; each logged once, masked."""

    def __init__(self):
        self.seen = 0
        self.page = None

    def read(self):
        try:
            with open(handoff, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return self.page
        for line in lines[self.seen:]:
            masked = re.sub(r"^http://127\.0\.0\.1:\d+/[^/]+/", "http://127.0.0.1:PORT/SECRET/", line)
            with open(os.path.join(work, "browser.log"), "a", encoding="utf-8") as log:
                log.write("browser: " + masked + "\n")
            if self.page is None and page_address.match(line):
                self.page = line
        self.seen = len(lines)
        return self.page


def line_count(name):
    try:
        with open(os.path.join(work, name + ".log"), encoding="utf-8") as f:
            return sum(1 for _ in f)
    except FileNotFoundError:
        return 0


def neighbour(page, address, devtools_port):
    """PAGE served from an origin of its own, opened beside the program's page; its report."""
    with open(page, "rb") as f:
        body = f.read()

    class OnePage(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            found = self.path == "/"
            self.send_response(200 if found else 404)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body) if found else 0))
            self.end_headers()
            if found:
                self.wfile.write(body)

        def log_message(self, *arguments):
            pass

    # Bound before the tab is opened, so nothing is awaited; stopped however the step ends.
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), OnePage)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        url = "http://127.0.0.1:%d/#%s" % (server.server_port, address)
        new = "/json/new?" + urllib.parse.quote(url, safe="")
        tab = json.loads(chromium_devtools.http_request(devtools_port, "PUT", new))
        socket_url = tab["webSocketDebuggerUrl"]
        devtools = chromium_devtools.DevTools(
            devtools_port, socket_url[socket_url.index("/devtools/"):], LIMIT)
        report = wait_for("report of the neighbour", lambda: devtools.evaluate(
            "(r => r.dataset.done === 'yes' && r.textContent)(document.getElementById('report'))"))
        chromium_devtools.http_request(devtools_port, "GET", "/json/close/" + tab["id"])
    finally:
        server.shutdown()
        server.server_close()
    port, secret = re.match(r"http://127\.0\.0\.1:(\d+)/([^/]+)/", address).groups()
    return report.replace("127.0.0.1:" + port + "/", "127.0.0.1:PORT/").replace(
        "/" + secret + "/", "/SECRET/")


def screenshot(devtools, path):
    # Pillow only for this step: Debian's python3-pil, which the test cases do not need.
    from PIL import ImageGrab
    devtools.call("Runtime.evaluate", awaitPromise=True, expression=(
        "new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))"))
    # From the screen's corner, where the window stands: a window manager's frame, which
    # Chromium's bounds may leave out, is above and left of them.
    left, top, width, height = devtools.evaluate(
        "[screenX, screenY, outerWidth, outerHeight]")
    ImageGrab.grab(bbox=(0, 0, left + width, top + height),
                   xdisplay=os.environ["DISPLAY"]).save(path)


def main():
    addresses = Handoff()
    address = wait_for("page address handed to the browser", addresses.read)
    # Stopped, the driver ends as if failed: no browser is left behind, and with its window
    # gone the program ends too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    chromium, devtools = chromium_devtools.start_chromium(
        address, os.path.join(work, "chromium"), os.path.join(work, "chromium.log"), LIMIT)
    atexit.register(lambda: chromium.poll() is None and chromium.terminate())
    page_log = open(os.path.join(work, "page.log"), "a", encoding="utf-8")

    def until(condition):
        counted = re.fullmatch(r"(events|shell|browser)\+(\d+)", condition)
        if counted:
            name, more = counted.group(1), int(counted.group(2))
            target = line_count(name) + more

            def grown():
                addresses.read()
                return line_count(name) >= target
            return grown
        if condition.startswith("js:"):
            def holds():
                addresses.read()
                return devtools.evaluate(condition[3:]) is True
            return holds
        fail("unknown condition " + condition)

    def click(x, y):
        # The player's place once the page has drawn twice more with it where it was: a
        # window that is still changing to or from full screen would move the button away
        # from under a click aimed at its old place.
        last = []

        def settled():
            rect = devtools.evaluate(
                "new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => {"
                " const r = document.querySelector('#stage > *').getBoundingClientRect();"
                " done([r.x, r.y, r.width, r.height]); })))", await_promise=True)
            same = rect is not None and last == [rect]
            last[:] = [rect]
            return rect if same else None

        left, top, width, height = wait_for("player settled in its place on the page", settled)
        scale = min(width / STAGE[0], height / STAGE[1])
        px = left + (width - STAGE[0] * scale) / 2 + x * scale
        py = top + (height - STAGE[1] * scale) / 2 + y * scale
        # The player takes a press only over a button the pointer has entered.
        devtools.call("Input.dispatchMouseEvent", type="mouseMoved", x=px - 4, y=py)
        devtools.call("Input.dispatchMouseEvent", type="mouseMoved", x=px, y=py)
        for kind in ("mousePressed", "mouseReleased"):
            devtools.call("Input.dispatchMouseEvent", type=kind, x=px, y=py, button="left",
                          clickCount=1)

    with open(steps_file, encoding="utf-8") as f:
        lines = [line.strip() for line in f]
    for line in lines:
        step = line.split("#", 1)[0].strip()
        if not step:
            continue
        print("step: " + line, flush=True)
        words = step.split(maxsplit=3)
        if words[0] == "await-movie":
            wait_for("movie", lambda: (devtools.evaluate("document.title") or "").endswith(" frames)"))
        elif words[0] == "click":
            condition = until(words[3])
            click(int(words[1]), int(words[2]))
            wait_for("effect of " + step, condition)
        elif words[0] == "until":
            wait_for(step, until(step.split(maxsplit=1)[1]))
        elif words[0] == "page":
            state = devtools.evaluate(
                "JSON.stringify([document.title, getComputedStyle(document.body).backgroundColor,"
                " !!document.fullscreenElement, !!document.getElementById('ended')])")
            title, background, fullscreen, ended = json.loads(state)
            page_log.write("page: %s, %s, %s%s\n" % (
                title, background, "full screen" if fullscreen else "window",
                ", ended" if ended else ""))
            page_log.flush()
        elif words[0] == "screenshot":
            screenshot(devtools, step.split(maxsplit=1)[1])
        elif words[0] == "neighbour":
            report = neighbour(os.path.join(os.path.dirname(steps_file), words[1]), address,
                               devtools.port)
            with open(os.path.join(work, "neighbour.log"), "a", encoding="utf-8") as log:
                log.write("".join("neighbour: " + line + "\n" for line in report.splitlines()))
        elif words[0] == "close":
            chromium.terminate()
            chromium.wait(timeout=LIMIT)
        elif words[0] == "await-close":
            chromium.wait()
        else:
            fail("unknown step " + step)
    addresses.read()
    if chromium.poll() is None:
        chromium.terminate()
        chromium.wait(timeout=LIMIT)


try:
    main()
except chromium_devtools.DevToolsError as error:
    fail(str(error))
