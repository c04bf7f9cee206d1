"""The harness itself: an X server of its own, captures and pixel reads, the window of the started
process, what counts as a program at rest, and a program held while input is sent to it."""
import os
import platform
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import harness

HERE = os.path.dirname(os.path.abspath(__file__))
STANDIN = os.path.join(HERE, "standin.py")
WITH_XVFB = os.path.join(HERE, "..", "support", "with_xvfb.py")

# The system calls this process's main thread waits in for a reply on a socket (recv is recvfrom
# underneath) and in time.sleep.
RECVFROM, NANOSLEEP = {"x86_64": (45, 230), "aarch64": (207, 115)}.get(platform.machine(), (None, None))
KEYCODE_A = 38
KEY_EVENT_BYTES = 2 * 32  # a press and a release

# A test command started in the background from a shell that then ends, in miniature: the shell is
# a session of its own, the test runs in a process group of its own in it (`runner`, with the signals'
# default dispositions, as CTest starts a test), and the shell ends while the runner has a program
# stopped, which orphans the runner's group. The program says whether it was continued or hung up.
SHELL = """
import subprocess, sys
runner = subprocess.Popen([sys.executable, "-c", sys.argv[1], sys.argv[2]], process_group=0,
                          stdout=subprocess.PIPE, text=True)
sys.exit(0 if runner.stdout.readline() else 1)  # ends once the program is stopped
"""
RUNNER = """
import os, signal, subprocess, sys, time
import harness
signal.signal(signal.SIGHUP, lambda *a: None)  # the runner outlives a hang-up; what it starts would not
program = harness.spawn([sys.executable, "-c",
                         "import signal, sys, time\\n"
                         "signal.signal(signal.SIGCONT, lambda *a: print('continued', flush=True))\\n"
                         "print('started', flush=True)\\n"
                         "time.sleep(%d)" % harness.WAIT], stdout=subprocess.PIPE, text=True)
program.stdout.readline()
program.send_signal(signal.SIGSTOP)
while open("/proc/%d/stat" % program.pid).read().rsplit(")", 1)[1].split()[0] != "T":
    time.sleep(0.01)
shell = os.getppid()
print("stopped", flush=True)
while os.getppid() == shell:  # the shell has ended once this process has a new parent
    time.sleep(0.01)
program.send_signal(signal.SIGCONT)
with open(sys.argv[1], "w") as f:
    f.write(program.stdout.readline() or "hung up with %s" % program.wait())
program.kill()
"""


def standin(x, title, width=300, height=200, delay=0.0, mode="events"):
    args = [STANDIN, title, str(width), str(height), str(delay), mode]
    return harness.Program(x, sys.executable, title, args=args)


def main_thread_waits_in(call, fd=None):
    """Whether this process's main thread waits in the system call `call` (on the file `fd`)."""
    with open("/proc/self/task/%d/syscall" % threading.main_thread().native_id) as f:
        fields = f.read().split()
    return fields[:1] == [str(call)] and (fd is None or fields[1:2] == [hex(fd)])


def stop_pending(prog):
    with open("/proc/%d/status" % prog.proc.pid) as f:
        pending = next(int(l.split()[1], 16) for l in f if l.startswith("ShdPnd:"))
    return bool(pending & 1 << (signal.SIGSTOP - 1))


def release_when(done, condition, release):
    """Calls release() once condition() holds, `done` is set, or WAIT has passed."""
    deadline = time.time() + harness.WAIT
    while not (done.is_set() or condition()) and time.time() < deadline:
        time.sleep(0.01)
    release()


def in_background(target, *args):
    thread = threading.Thread(target=target, args=args, daemon=True)
    thread.start()
    return thread


def open_fifo_for_writing(path):
    """Lets a reader waiting on the FIFO go on; nothing where none waits."""
    try:
        os.close(os.open(path, os.O_WRONLY | os.O_NONBLOCK))
    except OSError:
        pass


class HarnessTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = harness.XServer().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.x.__exit__(None, None, None)

    def test_own_display_and_screenshot(self):
        self.assertTrue(os.path.exists("/tmp/.X11-unix/X" + self.x.display[1:]))
        with tempfile.TemporaryDirectory() as d:
            img = self.x.screenshot(os.path.join(d, "root.ppm"))
            self.assertEqual((harness.SCREEN_W, harness.SCREEN_H), (img.width, img.height))
            self.assertEqual(3, len(img.pixel(10, 10)))
        with harness.XServer() as other:
            self.assertNotEqual(self.x.display, other.display)
        self.assertIsNone(other.proc)

    def test_captures_read_what_import_reads(self):
        with standin(self.x, "capture") as prog, tempfile.TemporaryDirectory() as d:
            # black screen, white window: a capture that cuts or shifts the window shows it
            self.x.run("import", "-window", "root", "-depth", "8", "ppm:" + os.path.join(d, "import.ppm"))
            reference = harness.Image.load(os.path.join(d, "import.ppm"))
            screen = self.x.capture()
            self.assertEqual(reference.data, screen.data)
            self.x.screenshot(os.path.join(d, "screen.ppm"))
            self.assertEqual(reference.data, harness.Image.load(os.path.join(d, "screen.ppm")).data)
            x, y, w, h = prog.geometry()
            self.assertEqual((50, 50, 300, 200), (x, y, w, h))
            window = prog.capture()
            self.assertEqual((x, y, x + w, y + h), window.box())
            self.assertEqual(w * h, window.count(lambda r, g, b: (r, g, b) == (255, 255, 255)))
            self.assertEqual(w * h, screen.count(lambda r, g, b: (r, g, b) == (255, 255, 255), window.box()))
            self.assertEqual(0, screen.count(lambda r, g, b: (r, g, b) == (255, 255, 255),
                                             (x - 1, y - 1, x + w + 1, y)))
            self.assertRaises(ValueError, window.pixel, x - 1, y)
            self.assertEqual(0, window.differing(prog.capture()))

    def test_the_window_of_the_started_process_not_an_older_one_of_the_same_title(self):
        # The older window is on the screen first; the program's own appears a second later.
        with standin(self.x, "twins", 200, 100) as older, standin(self.x, "twins", 320, 240, delay=1.0) as prog:
            self.assertNotEqual(older.window, prog.window)
            self.assertEqual((200, 100), older.geometry()[2:])
            self.assertEqual((320, 240), prog.geometry()[2:])

    def test_at_rest_only_while_waiting_for_events(self):
        with standin(self.x, "events") as waits, standin(self.x, "timer", mode="timer") as sleeps, \
                standin(self.x, "busy", mode="busy") as busy:
            waits.wait_rest(harness.WAIT)
            self.assertTrue(waits.at_rest())
            # asleep, but on a timer: a viewer in a timed motion is not at rest
            self.assertFalse(sleeps.at_rest())
            self.assertFalse(busy.at_rest())
            with self.assertRaisesRegex(AssertionError, "did not come to rest"):
                busy.wait_rest(2)

    def test_not_at_rest_while_waking_between_events(self):
        with standin(self.x, "ticks", mode="ticks") as ticks:
            # It sleeps where a program at rest sleeps: only its waking up tells the two apart.
            deadline = time.time() + harness.WAIT
            while not ticks._sleeps_for_events()[0]:
                self.assertLess(time.time(), deadline, "the stand-in never waits for events")
                time.sleep(0.01)
            for _ in range(10):
                self.assertFalse(ticks.at_rest())
            with self.assertRaisesRegex(AssertionError, "did not come to rest"):
                ticks.wait_rest(2)

    def test_processor_time_at_rest(self):
        with standin(self.x, "waits") as waits, standin(self.x, "spins", mode="busy") as busy:
            waits.assert_cpu_at_rest("waiting for events")
            with self.assertRaisesRegex(AssertionError, "spinning: .* s of processor time"):
                busy.assert_cpu_at_rest("spinning")

    def test_a_resized_window(self):
        with standin(self.x, "resized") as prog:
            prog.resize(160, 120)
            self.assertEqual((160, 120), prog.geometry()[2:])

    def test_a_held_key_is_not_repeated(self):
        with standin(self.x, "held", mode="keys") as prog:
            prog.focus()
            self.x.run("xdotool", "keydown", "a")
            time.sleep(1.5)  # the key held past the server's repeat delay, not a wait for the program
            self.x.run("xdotool", "keyup", "a")
            prog.wait_rest()
            self.assertEqual("press\nrelease\n", prog.output())

    def test_the_block_begins_once_a_late_stop_has_taken_effect(self):
        # The stand-in waits in the kernel, where the stop takes effect only when its call returns;
        # that call returns once the harness waits (sleeps) for the stop.
        if NANOSLEEP is None:
            self.skipTest("system calls of this machine not known")
        with standin(self.x, "late", mode="late") as prog:
            fifo = os.path.join(prog.workdir, "hold")
            done = threading.Event()
            release = in_background(release_when, done,
                                    lambda: stop_pending(prog) and main_thread_waits_in(NANOSLEEP),
                                    lambda: open_fifo_for_writing(fifo))
            try:
                deadline = time.time() + harness.WAIT
                while prog._main_thread()[0] != "D":
                    self.assertLess(time.time(), deadline, "the stand-in never waits in the kernel")
                    time.sleep(0.01)
                with prog.stopped():
                    self.assertEqual("T", prog._main_thread()[0])
            finally:
                done.set()
                release.join()
            self.assertNotEqual("T", prog._main_thread()[0])

    def test_input_sent_in_the_block_is_queued_when_the_program_goes_on(self):
        # Another client holds the server while the block sends a key on the harness's connection:
        # the server handles it only once let go, which happens when the harness waits on the
        # server with the program still stopped, or once the program has gone on.
        if RECVFROM is None:
            self.skipTest("system calls of this machine not known")
        with standin(self.x, "queued", mode="keys") as prog:
            prog.focus()
            prog.wait_rest()
            client = self.x.client
            xtest = client.request(98, 0, struct.pack("<Hxx", 5) + b"XTEST")[9]  # QueryExtension
            holder = harness._XClient(self.x.display)
            self.addCleanup(holder.close)
            holder.request(36, reply=False)  # GrabServer
            holder.sync()
            done = threading.Event()
            release = in_background(
                release_when, done,
                lambda: ("continued" in prog.output()
                         or main_thread_waits_in(RECVFROM, client.sock.fileno()) and prog._main_thread()[0] == "T"),
                holder.close)
            try:
                with prog.stopped():
                    for kind in (2, 3):  # FakeInput: a press and a release, no reply awaited
                        client.request(xtest, 2, struct.pack("<BBxxII8xhh7xB", kind, KEYCODE_A, 0, 0, 0, 0, 0),
                                       reply=False)
                prog.wait_rest()
            finally:
                done.set()
                release.join()
            # (a server's first key brings a keyboard-mapping event to every client: queued as well)
            out = prog.output()
            continued = re.fullmatch(r"continued, (\d+) bytes queued\n(.*)", out, re.S)
            self.assertIsNotNone(continued, "the program was not stopped and continued: %r" % out)
            self.assertGreaterEqual(int(continued[1]), KEY_EVENT_BYTES, "the key's events were not queued")
            self.assertEqual("press\nrelease\n", continued[2])

    def test_a_stopped_program_outlives_the_end_of_the_shell_that_started_the_tests(self):
        work = tempfile.mkdtemp(prefix="e2e-orphan-")
        self.addCleanup(shutil.rmtree, work, True)
        said = os.path.join(work, "said")
        shell = subprocess.Popen([sys.executable, "-c", SHELL, RUNNER, said], start_new_session=True,
                                 env=dict(os.environ, PYTHONPATH=HERE))
        self.assertEqual(0, shell.wait(harness.WAIT))
        deadline = time.time() + harness.WAIT
        while not os.path.exists(said) or not harness.read_text(said):
            self.assertLess(time.time(), deadline, "the runner said nothing")
            time.sleep(0.05)
        self.assertEqual("continued\n", harness.read_text(said))

    def test_with_xvfb_says_what_it_takes(self):
        for args in (["1024x768x24", "true"], ["1024x768"], [], ["0x768", "true"]):
            with self.subTest(args=args):
                res = subprocess.run([sys.executable, WITH_XVFB] + args, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, timeout=harness.WAIT)
                self.assertEqual(2, res.returncode)
                self.assertTrue(res.stderr.startswith("usage: with_xvfb.py WIDTHxHEIGHT COMMAND"), res.stderr)
                self.assertNotIn("Traceback", res.stderr)


if __name__ == "__main__":
    unittest.main()
