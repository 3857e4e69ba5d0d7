"""Chromium on a page of ours, steered through its DevTools protocol on the loopback address:
the browser-mode cases' page driver and the browser mode's benchmark both start it so."""

import base64
import http.client
import json
import os
import socket
import struct
import subprocess
import time


class DevToolsError(Exception):
    pass


def wait_for(what, check, limit):
    """The first true value of check(), tried every 0.1 s for at most limit seconds."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        result = check()
        if result:
            return result
        time.sleep(0.1)
    raise DevToolsError("no %s within %d s" % (what, limit))


class DevTools:
    """A WebSocket client of just what the DevTools protocol needs: text frames, masked."""

    def __init__(self, port, path, limit):
        self.port = port
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=limit)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((
            "GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, port, key)).encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise DevToolsError("DevTools closed the connection")
            answer += chunk
        if b" 101 " not in answer.split(b"\r\n", 1)[0]:
            raise DevToolsError("DevTools refused the socket: " + answer.decode(errors="replace"))
        self.buffer = answer.split(b"\r\n\r\n", 1)[1]
        self.next_id = 0

    def _exact(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise DevToolsError("DevTools closed the connection")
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
                    raise DevToolsError("%s: %s" % (method, answer["error"]))
                return answer["result"]

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            return None
        return result["result"].get("value")


def http_request(port, method, path):
    """The body of an answer of DevTools' HTTP end point (its /json/ list and commands)."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.request(method, path)
    answer = connection.getresponse()
    body = answer.read()
    if answer.status != 200:
        raise DevToolsError("DevTools %s %s: %d %s" % (
            method, path, answer.status, body.decode(errors="replace")))
    return body


def start_chromium(address, profile, log_path, limit):
    """Chromium in its app mode on address, with the profile folder given (made when new),
    and a DevTools connection to that page."""
    arguments = [
        "chromium", "--user-data-dir=" + profile, "--remote-debugging-port=0",
        "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--disable-default-apps",
        "--disable-features=Translate,MediaRouter", "--password-store=basic", "--lang=en-US",
        "--window-position=0,0", "--window-size=800,640", "--app=" + address,
    ]
    if os.geteuid() == 0:
        arguments.insert(1, "--no-sandbox")
    active = os.path.join(profile, "DevToolsActivePort")
    # A profile used before keeps the port of its last run.
    if os.path.exists(active):
        os.remove(active)
    log = open(log_path, "w")
    process = subprocess.Popen(arguments, stdout=log, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL)

    def port():
        try:
            with open(active) as f:
                lines = f.read().split("\n")
            return int(lines[0]) if len(lines) >= 2 and lines[0] else None
        except (FileNotFoundError, ValueError):
            return None

    # A Chromium that never shows its page, or a caller stopped meanwhile, leaves none behind.
    try:
        devtools_port = wait_for("DevTools port", port, limit)

        def target():
            for candidate in json.loads(http_request(devtools_port, "GET", "/json/list")):
                if candidate.get("type") == "page" and candidate.get("url", "").startswith(address):
                    return candidate["webSocketDebuggerUrl"]
            return None

        url = wait_for("page in Chromium", target, limit)
        return process, DevTools(devtools_port, url[url.index("/devtools/"):], limit)
    except BaseException:
        process.terminate()
        raise
