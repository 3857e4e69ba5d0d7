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
import base64
import http.client
import http.server
import json
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import threading
import time
import urllib.parse

LIMIT = float(os.environ.get("E2E_PAGE_LIMIT", "240"))
STAGE = (544, 401)

work, steps_file = sys.argv[1], sys.argv[2]
handoff = os.path.join(work, "browser-handoff")
page_address = re.compile(r"^http://127\.0\.0\.1:\d+/[0-9A-Za-z_-]+/player\.html$")


def fail(message):
    print("FAIL: page driver: " + message, file=sys.stderr, flush=True)
    sys.exit(1)


def wait_for(what, check, limit=LIMIT):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        result = check()
        if result:
            return result
        time.sleep(0.1)
    fail("no " + what + " within %d s" % limit)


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


class DevTools:
    """A WebSocket client of just what the DevTools protocol needs: text frames, masked."""

    def __init__(self, port, path):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=LIMIT)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((
            "GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, port, key)).encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.sock.recv(4096)
            if not chunk:
                fail("DevTools closed the connection")
            answer += chunk
        if b" 101 " not in answer.split(b"\r\n", 1)[0]:
            fail("DevTools refused the socket: " + answer.decode(errors="replace"))
        self.buffer = answer.split(b"\r\n\r\n", 1)[1]
        self.next_id = 0

    def _exact(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(65536)
            if not chunk:
                fail("DevTools closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def _send(self, text):
        payload = text.encode()
        header = bytes([0x81])
        if len(payload) < 126:
            header += bytes([0x80 | len(payload)])
        elif len(payload) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(payload))
        mask = os.urandom(4)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def _receive(self):
        message = b""
        while True:
            first, second = self._exact(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._exact(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._exact(8))[0]
            data = self._exact(length)
            if first & 0x0F in (0x1, 0x0):
                message += data
                if first & 0x80:
                    return json.loads(message)

    def call(self, method, **params):
        self.next_id += 1
        self._send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            answer = self._receive()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    fail("%s: %s" % (method, answer["error"]))
                return answer["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            return None
        return result["result"].get("value")


def devtools_http(port, method, path):
    """The body of an answer of DevTools' HTTP end point (its /json/ list and commands)."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.request(method, path)
    answer = connection.getresponse()
    body = answer.read()
    if answer.status != 200:
        fail("DevTools %s %s: %d %s" % (method, path, answer.status, body.decode(errors="replace")))
    return body


def line_count(name):
    try:
        with open(os.path.join(work, name + ".log"), encoding="utf-8") as f:
            return sum(1 for _ in f)
    except FileNotFoundError:
        return 0


def start_chromium(address):
    profile = os.path.join(work, "chromium")
    arguments = [
        "chromium", "--user-data-dir=" + profile, "--remote-debugging-port=0",
        "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--disable-default-apps",
        "--disable-features=Translate,MediaRouter", "--password-store=basic", "--lang=en-US",
        "--window-position=0,0", "--window-size=800,640", "--app=" + address,
    ]
    if os.geteuid() == 0:
        arguments.insert(1, "--no-sandbox")
    log = open(os.path.join(work, "chromium.log"), "w")
    process = subprocess.Popen(arguments, stdout=log, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL)
    # A driver that fails or is stopped leaves no browser behind: with its window gone, the
    # program ends too.
    atexit.register(lambda: process.poll() is None and process.terminate())
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    active = os.path.join(profile, "DevToolsActivePort")

    def port():
        try:
            with open(active) as f:
                lines = f.read().split("\n")
            return int(lines[0]) if len(lines) >= 2 and lines[0] else None
        except (FileNotFoundError, ValueError):
            return None

    devtools_port = wait_for("DevTools port", port)

    def target():
        for candidate in json.loads(devtools_http(devtools_port, "GET", "/json/list")):
            if candidate.get("type") == "page" and candidate.get("url", "").startswith(address):
                return candidate["webSocketDebuggerUrl"]
        return None

    url = wait_for("page in Chromium", target)
    return process, devtools_port, DevTools(devtools_port, url[url.index("/devtools/"):])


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
        tab = json.loads(devtools_http(devtools_port, "PUT", new))
        socket_url = tab["webSocketDebuggerUrl"]
        devtools = DevTools(devtools_port, socket_url[socket_url.index("/devtools/"):])
        report = wait_for("report of the neighbour", lambda: devtools.evaluate(
            "(r => r.dataset.done === 'yes' && r.textContent)(document.getElementById('report'))"))
        devtools_http(devtools_port, "GET", "/json/close/" + tab["id"])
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
    chromium, devtools_port, devtools = start_chromium(address)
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
        rect = devtools.evaluate(
            "(() => { const p = document.querySelector('#stage > *');"
            " const r = p.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
        if not rect:
            fail("no player on the page")
        left, top, width, height = rect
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
                               devtools_port)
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


main()
