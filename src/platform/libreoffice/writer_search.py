"""Opens a document in LibreOffice Writer and selects the first occurrence of a text.

Started by the guide program for each search, as: writer_search.py DOCUMENT TEXT
(DOCUMENT a native absolute path). It answers on standard output with one line, and for a
failure with the word processor's own message after it:

    found | not-found | not-loaded | not-installed | bridge-lost | uno-error\\nMESSAGE

The program turns the answer into what the user sees; this script shows nothing itself.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time
import urllib.parse

# How long a LibreOffice we started may take to accept our connection. A cold start on a
# slow or busy machine takes minutes, and giving up early tells the user that no office is
# installed.
START_TIMEOUT_SECONDS = 300
POLL_SECONDS = 0.1
# How long a LibreOffice we stop may take to end before it is killed.
STOP_GRACE_SECONDS = 10


class Answer(Exception):
    """Ends the search with an answer other than found or not-found."""

    def __init__(self, word, message=""):
        super().__init__(word)
        self.word = word
        self.message = message


def pipe_name(environment=os.environ):
    # One pipe per display: a LibreOffice we started shows its windows on the display the
    # program runs on, and a program on another display must not reuse it.
    display = environment.get("DISPLAY") or environment.get("WAYLAND_DISPLAY") or ""
    return "guide_document_search_" + re.sub(r"[^A-Za-z0-9]", "_", display)


def connect(resolver, name):
    return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % name)


def start_office(name):
    soffice = shutil.which("soffice")
    if soffice is None:
        raise Answer("not-installed")
    # Its own session: it outlives this script and is no child of the program. A running
    # LibreOffice of the user's takes the request over and starts accepting on our pipe.
    try:
        return subprocess.Popen(
            [soffice, "--accept=pipe,name=%s;urp;" % name, "--norestore"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
    except OSError:
        raise Answer("not-installed")  # found on the PATH, but it cannot be run


def signal_group(office, signal_number):
    try:
        os.killpg(office.pid, signal_number)
    except ProcessLookupError:
        pass


def stop(office):
    # Never left hanging: the launcher and the office it started share its process group,
    # which is asked to end and, if it has not after a while, made to.
    signal_group(office, signal.SIGTERM)
    try:
        office.wait(timeout=STOP_GRACE_SECONDS)
    except subprocess.TimeoutExpired:
        signal_group(office, signal.SIGKILL)
        office.wait()


def office_running():
    """Whether a LibreOffice of this user runs, whatever its profile or display."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/comm" % pid) as comm:
                name = comm.read().strip()
            owner = os.stat("/proc/" + pid).st_uid
        except OSError:
            continue  # a process that ended meanwhile
        if name == "soffice.bin" and owner == os.getuid():
            return True
    return False


def no_office_will_come(launcher_status):
    # The launcher ends well at once when it hands the request over to a running office,
    # which then starts accepting on our pipe. One that ended well with no office left
    # (one it handed over to that was ending, say) leaves nothing to wait for.
    if launcher_status is None:
        return False
    return launcher_status != 0 or not office_running()


class Pipe:
    """Our pipe to the office: connects, and tells whether an office answers on it."""

    def __init__(self, uno, no_connection):
        local = uno.getComponentContext()
        self.resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        self.name = pipe_name()
        self.no_connection = no_connection

    def try_connect(self):
        try:
            return connect(self.resolver, self.name)
        except self.no_connection:
            return None

    def office_context(self):
        context = self.try_connect()
        if context is not None:
            return context
        office = start_office(self.name)
        deadline = time.monotonic() + START_TIMEOUT_SECONDS
        while time.monotonic() < deadline:
            context = self.try_connect()
            if context is not None:
                return context
            if no_office_will_come(office.poll()):
                raise Answer("not-installed")
            time.sleep(POLL_SECONDS)
        stop(office)
        raise Answer("not-installed")


def same_file(url, path):
    if not url.startswith("file://"):
        return False
    try:
        return os.path.samefile(urllib.parse.unquote_to_bytes(url[len("file://"):]), path)
    except OSError:
        return False


def open_document(uno, desktop, path):
    # A document the user already has open is used as it is: its unsaved changes stay.
    components = desktop.Components.createEnumeration()
    while components.hasMoreElements():
        component = components.nextElement()
        if hasattr(component, "getURL") and same_file(component.getURL(), path):
            return component
    url = "file://" + urllib.parse.quote(os.fsencode(path))
    read_only = uno.createUnoStruct("com.sun.star.beans.PropertyValue", "ReadOnly", 0, True, 0)
    return desktop.loadComponentFromURL(url, "_default", 0, (read_only,))


def select_first(document, text):
    if not hasattr(document, "createSearchDescriptor"):
        return False  # not a text document: shown, nothing to select
    descriptor = document.createSearchDescriptor()
    descriptor.SearchString = text  # the other search settings are Writer's defaults
    found = document.findFirst(descriptor)
    if found is not None:
        document.getCurrentController().select(found)
    return found is not None


def bring_to_front(document):
    frame = document.getCurrentController().getFrame()
    window = frame.getContainerWindow()
    if window.IsMinimized:
        window.IsMinimized = False
    window.setVisible(True)
    window.toFront()
    frame.activate()


def uno_type_name(failure):
    return getattr(type(failure), "__pyunointerface__", type(failure).__name__)


def search(path, text):
    try:
        import uno
        from com.sun.star.connection import NoConnectException
        from com.sun.star.lang import DisposedException
        from com.sun.star.uno import Exception as UnoException
    except ImportError:
        raise Answer("not-installed")
    try:
        pipe = Pipe(uno, NoConnectException)
    except UnoException:
        raise Answer("not-installed")  # its UNO runtime cannot even resolve a connection
    try:
        context = pipe.office_context()
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        document = open_document(uno, desktop, path)
        if document is None:
            raise Answer("not-loaded")
        found = select_first(document, text)
        bring_to_front(document)
        return "found" if found else "not-found"
    except UnoException as failure:
        # A call on a bridge that has gone fails with a message of no use to the user.
        if isinstance(failure, DisposedException) or pipe.try_connect() is None:
            raise Answer("bridge-lost")
        raise Answer("uno-error", failure.Message or uno_type_name(failure))


def main():
    path, text = sys.argv[1], os.fsencode(sys.argv[2]).decode("utf-8", "replace")
    try:
        answer = search(path, text)
    except Answer as failure:
        answer = failure.word + ("\n" + failure.message if failure.word == "uno-error" else "")
    sys.stdout.buffer.write(answer.encode("utf-8", "surrogateescape"))


if __name__ == "__main__":
    main()
