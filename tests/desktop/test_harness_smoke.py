# SPDX-License-Identifier: GPL-3.0-or-later
# The test desktop itself: window manager, tray, accessibility bus, clean teardown.
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Desktop, wait_until, _children_of  # noqa: E402


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", head[16:24])


class HarnessSmokeTest(unittest.TestCase):
    def test_desktop_runs_the_program_and_cleans_up(self):
        with Desktop() as d:
            self.assertTrue(os.path.isfile(d.binary))
            self.assertFalse(os.path.exists(d.settings_path),
                             "each test starts without a settings file")
            self.assertEqual(os.stat(d.runtime_dir).st_mode & 0o777, 0o700)
            self.assertIn("Openbox", d._run(["wmctrl", "-m"]).stdout)
            self.assertIsNotNone(d.tray_owner(), "trayer holds the notification area")

            term = d.start_xterm("harness probe")
            d.activate_window(term.window)
            self.assertEqual(d.active_window(), term.window)
            d.type_text("probe 1")
            d.key("Return")
            wait_until(lambda: term.received() == "probe 1\n", 10,
                       "the xterm did not receive the typed line")

            prog = d.start_program()
            d.wait_for_window("Quillora", 30, pid=prog.pid)
            d.wait_for_accessible_app(30)
            button = d.accessible("push button", "НАЧАТЬ ТРЕНИНГ", timeout=20)
            self.assertIn("enabled", button["states"])
            x, y, w, h = button["extents"]
            self.assertTrue(w > 0 and h > 0, "the button has a place on the screen")

            shot = d.screenshot(os.path.join(d.tmp, "screen.png"))
            self.assertEqual(png_size(shot), (1920, 1080))
            tmp = d.tmp
            helpers = [p.pid for _, p in d._infra] + [prog.pid, term.proc.pid]

        self.assertFalse(os.path.exists(tmp), "the temporary folder is removed")
        alive = [pid for pid in helpers if os.path.exists(f"/proc/{pid}")]
        self.assertEqual(alive, [], "every process the desktop started has ended")
        self.assertEqual(_children_of(os.getpid()), [], "no process is left behind")


if __name__ == "__main__":
    unittest.main(verbosity=2)
