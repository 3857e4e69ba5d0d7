"""The program's document search against a real LibreOffice Writer, each office on an X
server and with a user profile of its own, read back over UNO.

    test_writer_search.py PROBE CASES

PROBE runs the program's search (search_probe.cpp); CASES is one of the test classes here:
StartedOffice (the search starts the office), UsersOffice (a LibreOffice of the user's is
running already), LostOffice (the office goes during a search), NoOffice (none installed),
Helper (the helper's own rules, with stand-ins for the office).
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import unittest.mock
import zipfile

import uno

PROBE = sys.argv[1] if __name__ == "__main__" else None
# Finds windows on the X server, surviving those that go away while it looks
# (tests/gtk/window_search.cpp).
WINDOW_SEARCH = os.environ.get("GUIDE_WINDOW_SEARCH")
REAL_SOFFICE = shutil.which("soffice")

# The helper beside the probe names the pipe the office accepts on.
sys.path.insert(0, os.path.dirname(os.path.abspath(PROBE or ".")))
import writer_search  # noqa: E402

CONTENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
<office:body><office:text>%s</office:text></office:body></office:document-content>"""

MANIFEST = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"
 manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>"""


def write_odt(path, paragraphs):
    with zipfile.ZipFile(path, "w") as odt:
        odt.writestr("mimetype", "application/vnd.oasis.opendocument.text",
                     compress_type=zipfile.ZIP_STORED)
        odt.writestr("META-INF/manifest.xml", MANIFEST)
        body = "".join("<text:p>%s</text:p>" % p for p in paragraphs)
        odt.writestr("content.xml", CONTENT % body, compress_type=zipfile.ZIP_DEFLATED)


def file_url(path):
    return uno.systemPathToFileUrl(path)


def properties(**values):
    return tuple(uno.createUnoStruct("com.sun.star.beans.PropertyValue", name, 0, value, 0)
                 for name, value in values.items())


class Session:
    """An X server, a user profile and a PATH whose soffice uses that profile."""

    def __init__(self, with_soffice=True):
        self.folder = tempfile.mkdtemp(prefix="writer-search-")
        self.profile = os.path.join(self.folder, "profile")
        bin_folder = os.path.join(self.folder, "bin")
        os.mkdir(bin_folder)
        if with_soffice:
            wrapper = os.path.join(bin_folder, "soffice")
            with open(wrapper, "w") as script:
                script.write('#!/bin/sh\nexec %s -env:UserInstallation=%s "$@"\n'
                             % (REAL_SOFFICE, file_url(self.profile)))
            os.chmod(wrapper, 0o755)
        read_end, write_end = os.pipe()
        # Not on the test's output: a server left behind would hold the pipe that ctest
        # reads to its end, and the test would never end. It never resets: a server resets
        # when its last client leaves and cuts off a client still connecting, and the office
        # restarts itself on its first start, its new process connecting as the old one
        # leaves; cut off, it ends with status 0, as if it had handed over to another office.
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                                      "-noreset"],
                                     pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            display = answer.readline().strip()
        self.environment = dict(os.environ, DISPLAY=":" + display,
                                PATH=bin_folder + ":/usr/bin:/bin" if with_soffice else bin_folder)
        self.environment.pop("WAYLAND_DISPLAY", None)
        self.users_office = None

    def path(self, name):
        return os.path.join(self.folder, name)

    def search(self, *pairs):
        """Runs the program's search on (document, text) pairs: the boxes shown, the times."""
        arguments = [PROBE] + [part for pair in pairs for part in pair]
        # Longer than the helper gives an office to start, so that its answer is what counts.
        result = subprocess.run(arguments, env=self.environment, capture_output=True, text=True,
                                timeout=writer_search.START_TIMEOUT_SECONDS + 120, check=True)
        lines = result.stdout.splitlines()
        boxes = [line for line in lines if not line.startswith("time: ")]
        times = [int(line[len("time: "):]) for line in lines if line.startswith("time: ")]
        return boxes, times

    def start_users_office(self, pipe):
        """A LibreOffice the user started, accepting on a pipe that is not the program's."""
        self.users_office = subprocess.Popen([os.path.join(self.folder, "bin", "soffice"), "--norestore",
                          "--accept=pipe,name=%s;urp;" % pipe],
                         env=self.environment, start_new_session=True,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.wait_for(lambda: self.desktop(pipe))

    @staticmethod
    def wait_for(connection):
        """The result of the first connection that succeeds, trying for five minutes: an
        office starting on a busy machine takes minutes."""
        deadline = time.monotonic() + 300
        while True:
            try:
                return connection()
            except Exception:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)

    def desktop(self, pipe=None):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        name = pipe or writer_search.pipe_name(self.environment)
        context = writer_search.connect(resolver, name)
        return context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)

    def wait_for_window(self, title):
        """Until a window whose title matches TITLE (a POSIX extended regular expression) is
        shown on the X server, for up to five minutes."""
        found = subprocess.run([WINDOW_SEARCH, "--wait", "300", title], env=self.environment,
                               stdout=subprocess.DEVNULL)
        if found.returncode != 0:
            raise AssertionError("no window titled %s" % title)

    def office_processes(self):
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as cmdline:
                    arguments = cmdline.read().split(b"\0")
            except OSError:
                continue
            if arguments[0].endswith(b"soffice.bin") and \
                    any(os.fsencode(file_url(self.profile)) in a for a in arguments):
                found.append(int(pid))
        return found

    def close(self):
        for pid in self.office_processes():
            os.kill(pid, signal.SIGKILL)
        deadline = time.monotonic() + 30
        while self.office_processes() and time.monotonic() < deadline:
            time.sleep(0.1)
        if self.users_office:
            self.users_office.wait()
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def documents(desktop, path):
    """The components the office has open on the file (the start centre has no URL)."""
    found = []
    components = desktop.Components.createEnumeration()
    while components.hasMoreElements():
        component = components.nextElement()
        if hasattr(component, "getURL") and component.getURL() == file_url(path):
            found.append(component)
    return found


def document(desktop, path):
    found = documents(desktop, path)
    return found[0] if found else None


def selected_text(doc):
    return doc.getCurrentController().getSelection().getByIndex(0).getString()


def convert_to_doc(desktop, odt, doc):
    source = desktop.loadComponentFromURL(file_url(odt), "_blank", 0, properties(Hidden=True))
    source.storeToURL(file_url(doc), properties(FilterName="MS Word 97"))
    source.close(True)


class OfficeCase(unittest.TestCase):
    def assertShownInFront(self, desktop, doc):
        window = doc.getCurrentController().getFrame().getContainerWindow()
        self.assertTrue(window.isVisible())
        self.assertEqual(desktop.getCurrentComponent().getURL(), doc.getURL())


class StartedOffice(OfficeCase):
    """No office runs: the first search starts one, and every later search reuses it."""

    @classmethod
    def setUpClass(cls):
        cls.session = Session()
        cls.addClassCleanup(cls.session.close)  # also when the set-up fails
        cls.report = cls.session.path("report.odt")
        write_odt(cls.report, ["First line of the report.", "The target phrase, once.",
                               "Again: the target phrase."])
        cls.boxes, cls.times = cls.session.search((cls.report, "target phrase"))
        if cls.boxes:
            raise AssertionError("the first search, which starts the office, showed %s" % cls.boxes)
        cls.desktop = cls.session.desktop()

    def test_found_text_is_selected_in_a_read_only_document_in_front(self):
        # The set-up has already failed on any box of the first search.
        doc = document(self.desktop, self.report)
        self.assertEqual(selected_text(doc), "target phrase")
        self.assertTrue(doc.isReadonly())
        self.assertShownInFront(self.desktop, doc)
        # The first of the two occurrences: what comes before the selection.
        text = doc.getText()
        before = text.createTextCursorByRange(text.getStart())
        before.gotoRange(doc.getCurrentController().getSelection().getByIndex(0).getStart(), True)
        self.assertEqual(before.getString(), "First line of the report.\nThe ")
        print("\nfirst search, office started: %d ms" % self.times[0], file=sys.stderr)

    def test_writer_defaults_decide_case_and_cyrillic_in_a_cyrillic_named_doc(self):
        source = self.session.path("Пособие.odt")
        write_odt(source, ["Глава первая.", "Здесь ИСКОМЫЙ текст в другом регистре."])
        cyrillic = self.session.path("Пособие по курсу.doc")
        convert_to_doc(self.desktop, source, cyrillic)
        boxes, times = self.session.search((cyrillic, "искомый текст"))
        self.assertEqual(boxes, [])
        doc = document(self.desktop, cyrillic)
        self.assertEqual(selected_text(doc), "ИСКОМЫЙ текст")
        self.assertTrue(doc.isReadonly())
        self.assertShownInFront(self.desktop, doc)
        print("\nsearch in the running office: %d ms" % times[0], file=sys.stderr)

    def test_text_not_found_shows_the_document_with_nothing_selected(self):
        absent = self.session.path("absent.odt")
        write_odt(absent, ["Nothing to see here."])
        self.assertEqual(self.session.search((absent, "no such words")), ([], [unittest.mock.ANY]))
        doc = document(self.desktop, absent)
        self.assertEqual(selected_text(doc), "")
        self.assertShownInFront(self.desktop, doc)

    def test_two_searches_in_a_row_share_one_office(self):
        first, second = self.session.path("first.odt"), self.session.path("second.odt")
        write_odt(first, ["alpha beta"])
        write_odt(second, ["gamma delta"])
        boxes, times = self.session.search((first, "beta"), (second, "gamma"))
        self.assertEqual((boxes, len(times)), ([], 2))
        self.assertEqual(selected_text(document(self.desktop, first)), "beta")
        self.assertEqual(selected_text(document(self.desktop, second)), "gamma")
        self.assertShownInFront(self.desktop, document(self.desktop, second))
        self.assertEqual(len(self.session.office_processes()), 1)

    def test_minimised_document_is_restored_and_brought_to_the_front(self):
        minimised, front = self.session.path("minimised.odt"), self.session.path("front.odt")
        write_odt(minimised, ["alpha beta"])
        write_odt(front, ["gamma delta"])
        self.assertEqual(self.session.search((minimised, "alpha"), (front, "delta"))[0], [])
        doc = document(self.desktop, minimised)
        window = doc.getCurrentController().getFrame().getContainerWindow()
        window.IsMinimized = True  # as the user minimises it
        self.assertEqual(self.session.search((minimised, "beta"))[0], [])
        self.assertFalse(window.IsMinimized)
        self.assertEqual(selected_text(doc), "beta")
        self.assertShownInFront(self.desktop, doc)

    def test_missing_document_is_named_in_the_box(self):
        folder = self.session.path("Папка.odt")
        os.mkdir(folder)
        for missing in (self.session.path("Нет такого.doc"), folder):
            with self.subTest(missing=missing):
                boxes, _ = self.session.search((missing, "text"))
                self.assertEqual(boxes, ["box: Документ не найден: " + missing])
                self.assertIsNone(document(self.desktop, missing))


class UsersOffice(OfficeCase):
    """A LibreOffice of the user's runs, with the document open and changed, not saved."""

    @classmethod
    def setUpClass(cls):
        cls.session = Session()
        cls.addClassCleanup(cls.session.close)  # also when the set-up fails
        # A pipe of this session's own: an office another run left behind on a common name
        # would be taken for this one.
        cls.desktop = cls.session.start_users_office(
            "users_own_pipe_" + os.path.basename(cls.session.folder))

    def test_search_uses_the_open_document_and_its_unsaved_changes_survive(self):
        notes = self.session.path("notes.odt")
        write_odt(notes, ["Meeting notes.", "The budget line."])
        doc = self.desktop.loadComponentFromURL(file_url(notes), "_blank", 0, ())
        doc.getText().insertString(doc.getText().getStart(), "Unsaved change. ", False)
        other = self.session.path("other.odt")
        write_odt(other, ["Another document in front."])
        self.desktop.loadComponentFromURL(file_url(other), "_blank", 0, ())

        boxes, _ = self.session.search((notes, "budget"))
        self.assertEqual(boxes, [])
        self.assertEqual(len(self.session.office_processes()), 1)
        same = document(self.desktop, notes)
        self.assertTrue(same.isModified())
        self.assertTrue(same.getText().getString().startswith("Unsaved change. Meeting notes."))
        self.assertEqual(selected_text(same), "budget")
        self.assertShownInFront(self.desktop, same)
        self.assertEqual(len(documents(self.desktop, notes)), 1)


class LostOffice(unittest.TestCase):
    """The office goes while the search waits for it: here on its question whether to
    repair a damaged document."""

    def test_box_says_the_connection_is_lost(self):
        session = Session()
        try:
            damaged = session.path("damaged.odt")
            with open(damaged, "wb") as file:
                file.write(b"PK\x03\x04 not the rest of a zip file")
            probe = subprocess.Popen([PROBE, damaged, "text"], env=session.environment,
                                     stdout=subprocess.PIPE, text=True)
            # The office accepts on the program's pipe, and then asks its question in a
            # window titled with its name and version.
            session.wait_for(session.desktop)
            session.wait_for_window("^LibreOffice [0-9]")
            for pid in session.office_processes():
                os.kill(pid, signal.SIGKILL)
            shown, _ = probe.communicate(timeout=60)
            self.assertEqual(shown.splitlines()[0], "box: Связь с LibreOffice потеряна")
        finally:
            session.close()


class NoOffice(unittest.TestCase):
    """No soffice on the PATH, or one that cannot be run: the box says so and nothing is
    left running."""

    def test_box_says_libreoffice_is_not_found(self):
        for unrunnable in (False, True):
            with self.subTest(unrunnable=unrunnable):
                session = Session(with_soffice=False)
                try:
                    if unrunnable:
                        soffice = session.path(os.path.join("bin", "soffice"))
                        with open(soffice, "wb") as file:
                            file.write(b"\x00 no program")
                        os.chmod(soffice, 0o755)
                    existing = session.path("document.odt")
                    write_odt(existing, ["text"])
                    boxes, _ = session.search((existing, "text"))
                    self.assertEqual(boxes, ["box: LibreOffice не найден"])
                    self.assertEqual(session.office_processes(), [])
                finally:
                    session.close()


class FakeClock:
    """The helper's clock and sleep: time passes only as the helper sleeps."""

    def __init__(self):
        self.now = 0.0

    def monotonic(self):
        return self.now

    def sleep(self, seconds):
        self.now += seconds
        if self.now > 3600:
            raise AssertionError("the helper still waits for the office after an hour")


class Helper(unittest.TestCase):
    """The helper's own rules, against stand-ins for the office: how long an office it
    started may take to accept, and which failures tell that the office has gone."""

    def wait_for_office(self, accepts_after, launcher_status=None, office_runs=False):
        """The helper waits for an office it starts, which accepts once accepts_after seconds
        have passed (None: never), while its launcher has ended with launcher_status (None:
        runs) and an office of the user runs or not: True when it got the office, or its
        answer; whether it stopped the office; the time when it was done."""
        import uno
        from com.sun.star.connection import NoConnectException
        clock, context = FakeClock(), object()
        office = unittest.mock.Mock(**{"poll.return_value": launcher_status})
        pipe = writer_search.Pipe(uno, NoConnectException)
        pipe.try_connect = lambda: context if accepts_after is not None and \
            clock.now >= accepts_after else None
        with unittest.mock.patch.object(writer_search, "time", clock), \
                unittest.mock.patch.object(writer_search, "start_office", return_value=office), \
                unittest.mock.patch.object(writer_search, "office_running",
                                           return_value=office_runs), \
                unittest.mock.patch.object(writer_search, "stop") as stop:
            try:
                answer = pipe.office_context() is context
            except writer_search.Answer as failure:
                answer = failure.word
        return answer, stop.call_args_list == [unittest.mock.call(office)], clock.now

    def test_an_office_it_starts_has_five_minutes_to_accept(self):
        self.assertEqual(self.wait_for_office(299)[:2], (True, False))
        answer, stopped, gave_up_at = self.wait_for_office(None)
        self.assertEqual((answer, stopped), ("not-installed", True))
        self.assertGreaterEqual(gave_up_at, 300)
        self.assertLess(gave_up_at, 301)

    def test_a_launcher_that_ended_is_waited_on_only_while_an_office_runs(self):
        cases = [
            # the launcher's status, whether an office of the user runs, the answer
            (0, True, True),  # handed over to the running office, which accepts later
            (0, False, "not-installed"),  # handed over to none: no office will come
            (1, True, "not-installed"),
        ]
        for status, office_runs, expected in cases:
            with self.subTest(status=status, office_runs=office_runs):
                answer, _, done_at = self.wait_for_office(20, status, office_runs)
                self.assertEqual(answer, expected)
                if expected == "not-installed":
                    self.assertLess(done_at, 1)

    def test_an_office_of_the_user_is_seen_running(self):
        folder = tempfile.mkdtemp(prefix="writer-search-")
        office = os.path.join(folder, "soffice.bin")
        shutil.copy("/bin/sleep", office)
        process = subprocess.Popen([office, "60"])
        try:
            self.assertTrue(writer_search.office_running())
        finally:
            process.kill()
            process.wait()
            shutil.rmtree(folder)

    def test_an_office_gone_during_the_search_is_a_lost_connection(self):
        from com.sun.star.io import IOException
        from com.sun.star.lang import DisposedException, IllegalArgumentException
        from com.sun.star.uno import RuntimeException
        cases = [
            # the failure, whether an office still answers on the pipe after it, the answer
            (DisposedException("Binary URP bridge disposed during call", None), False,
             ("bridge-lost", "")),
            (DisposedException("", None), True, ("bridge-lost", "")),
            (RuntimeException("Binary URP bridge already disposed", None), False,
             ("bridge-lost", "")),
            (IOException("broken pipe", None), False, ("bridge-lost", "")),
            (IllegalArgumentException("the office's own words", None, 0), True,
             ("uno-error", "the office's own words")),
            (RuntimeException("", None), True, ("uno-error", "com.sun.star.uno.RuntimeException")),
        ]
        for failure, answers, expected in cases:
            with self.subTest(failure=writer_search.uno_type_name(failure), answers=answers):
                # The office fails as it opens the document, which it has open nowhere.
                desktop = unittest.mock.MagicMock()
                desktop.Components.createEnumeration().hasMoreElements.return_value = False
                desktop.loadComponentFromURL.side_effect = failure
                context = unittest.mock.MagicMock()
                context.ServiceManager.createInstanceWithContext.return_value = desktop
                pipe = unittest.mock.Mock(**{"office_context.return_value": context,
                                             "try_connect.return_value": object() if answers else None})
                with unittest.mock.patch.object(writer_search, "Pipe", return_value=pipe), \
                        self.assertRaises(writer_search.Answer) as told:
                    writer_search.search("/nowhere/document.odt", "text")
                self.assertEqual((told.exception.word, told.exception.message), expected)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], sys.argv[2]], verbosity=2)
