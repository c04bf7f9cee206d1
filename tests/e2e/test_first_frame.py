"""A window resized as it maps: the first frame shows the scene at the window's size, with no input.

Under a tiling window manager, which sizes every window before it first shows, and with a resize from
another client the moment the window appears (before, during or after the first frame), the picture
the viewer rests on is the one a redisplay gives, and the viewer then rests.
"""
import time
import unittest

import harness

HEDRIX = ("PROGRAM_HEDRIX", "Rigid folding version for Vorn Kambrel - TZL (QELT OSKA-Lindor)")
NFMARS = ("PROGRAM_CRIMPA_NFMARS", "Rigid folding by TZL - non flat MARS design")
AUTO_SPIN = {HEDRIX: "m", NFMARS: "a"}
TURNING_FRAMES = 20
OPENED = (900, 700)

# (width, height, seconds from the map to the resize): smaller both ways, lower only, larger; at the
# map, before the first frame, and later, during or after it.
AT_MAP = [(160, 120, 0.0), (900, 300, 0.0), (1000, 800, 0.0), (160, 120, 0.02), (160, 120, 0.1)]
ROUNDS = 3


def empty(img):
    return img.data.count(b"\xff") == len(img.data)


class FirstFrameTest(unittest.TestCase):
    def assert_rests_on_its_redisplay(self, prog, size, cpu=False):
        first = prog.wait_still()
        self.assertEqual(size, prog.geometry()[2:], "the window's size")
        self.assertFalse(empty(first), "an empty window")
        prog.key("x")  # no program handles it: a redisplay alone
        self.assertEqual(0, first.differing(prog.wait_still()), "pixels of the first picture redrawn")
        if cpu:
            prog.assert_cpu_at_rest("after the first frames")

    def assert_turns_with_no_empty_frame(self, prog, spin_key):
        """Only the first frame makes way for the window's size: every later one goes straight to the
        window, so no capture while the view turns finds it empty."""
        prog.key(spin_key)
        shown = [prog.capture()]
        deadline = time.time() + harness.MOTION
        while len(shown) < TURNING_FRAMES:
            img = prog.capture()
            self.assertFalse(empty(img), "an empty window between two frames")
            if img != shown[-1]:
                shown.append(img)
            self.assertLess(time.time(), deadline, "the auto-spin does not turn the view")
        prog.key(spin_key)
        prog.wait_still()

    def test_under_a_window_manager_that_sizes_windows_as_they_map(self):
        for program in (HEDRIX, NFMARS):
            with self.subTest(program=program[0]):
                x = harness.xserver_for_test(self, 800, 600)
                harness.window_manager_for_test(self, x)
                prog = harness.start_on_for_test(self, x, *program)
                size = prog.geometry()[2:]
                self.assertNotEqual(OPENED, size, "the window manager left the window as it opened")
                self.assert_rests_on_its_redisplay(prog, size, cpu=True)
                self.assert_turns_with_no_empty_frame(prog, AUTO_SPIN[program])

    def test_resized_from_outside_as_it_maps(self):
        for program in (HEDRIX, NFMARS):
            x = harness.xserver_for_test(self)
            for width, height, delay in AT_MAP * ROUNDS:
                with self.subTest(program=program[0], size=(width, height), delay=delay):
                    prog = harness.Program(x, harness.program_path(program[0]), program[1])
                    try:
                        with harness.resized_at_map(x, width, height, delay):
                            prog.start()
                        self.assert_rests_on_its_redisplay(prog, (width, height))
                    finally:
                        prog.__exit__(None, None, None)


if __name__ == "__main__":
    unittest.main()
