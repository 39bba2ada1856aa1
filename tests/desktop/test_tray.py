# SPDX-License-Identifier: GPL-3.0-or-later
# The tray icon during a run: a double click stops it and brings the settings back; its menu ends the program.
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (Desktop, BalloonRecorder, balloon_showings,  # noqa: E402
                     built_in_training_texts, tray_icon_of, wait_until)

TITLE = "Quillora"
START = "НАЧАТЬ ТРЕНИНГ"
PAUSE = "между показами"
ON_SCREEN = "время на экране"
EXIT = "Выход"


def exit_status(proc, timeout):
    deadline = time.monotonic() + timeout
    while proc.poll() is None and time.monotonic() < deadline:
        time.sleep(0.02)
    return proc.poll()


class TrayTest(unittest.TestCase):
    def start_run(self, d, pause, on_screen):
        """Starts the program and a run; returns the program, its icon's centre and the recorder."""
        prog = d.start_program()
        d.wait_for_window(TITLE, 30, pid=prog.pid)
        d.wait_for_accessible_app(30)
        icon = wait_until(lambda: tray_icon_of(d, prog.pid), 20, "the tray shows no icon of the program")
        _, (x, y, w, h) = icon
        d.set_spin_value(PAUSE, pause)
        d.set_spin_value(ON_SCREEN, on_screen)
        wait_until(lambda: d.spin_value(PAUSE) == pause and d.spin_value(ON_SCREEN) == on_screen,
                   10, "the timings did not take the values")
        rec = BalloonRecorder(d, prog.pid)
        rec.start()
        self.addCleanup(rec.stop)
        d.press(START)
        wait_until(lambda: not d.windows(TITLE), 10, "the settings window did not hide")
        return prog, (x + w // 2, y + h // 2), rec

    def test_double_click_on_the_icon_stops_the_run_and_shows_the_settings(self):
        pause, on_screen = 1, 3
        with Desktop() as d:
            prog, icon, rec = self.start_run(d, pause, on_screen)
            texts = built_in_training_texts(d.program_dir)
            rec.wait(lambda r: balloon_showings(r, texts) and len(r.current()) == 2, 10,
                     "no pair came")

            d.double_click(*icon)
            window = d.wait_for_window(TITLE, 10, pid=prog.pid)
            rec.wait(lambda r: not r.current(), 5, "the double click left balloons on screen")
            wait_until(lambda: d.active_window() == window, 10,
                       "the settings window did not come to the front")

            # A running pause would bring the next pair within one period; two
            # periods pass without one.
            shown = len(rec.shown())
            time.sleep(2 * (pause + on_screen))
            self.assertEqual(len(rec.shown()), shown, "a balloon came after the run was stopped")

            # Over the settings window a second double click changes nothing.
            d.double_click(*icon)
            wait_until(lambda: d.active_window() == window, 10, "the settings window left the front")
            self.assertEqual(d.windows(TITLE), [window])
            self.assertIsNone(prog.poll())

    def test_menu_closes_the_balloons_keeps_the_run_and_its_exit_ends_the_program(self):
        pause, on_screen = 1, 3
        period = pause + on_screen
        with Desktop() as d:
            prog, icon, rec = self.start_run(d, pause, on_screen)
            texts = built_in_training_texts(d.program_dir)
            rec.wait(lambda r: balloon_showings(r, texts) and len(r.current()) == 2, 10,
                     "no pair came")
            shown = balloon_showings(rec, texts)[0]["english"]["shown"]

            # Opening the menu brings the program forward, which closes the balloons.
            d.click(*icon, button=3)
            d.accessible("menu item", EXIT, timeout=10)
            rec.wait(lambda r: not r.current(), 5, "the menu left the balloons on screen")
            d.key("Escape")
            wait_until(lambda: "showing" not in d.states("menu item", EXIT), 10,
                       "the menu did not close")
            self.assertEqual(d.windows(TITLE), [], "dismissing the menu shows no settings window")

            # The run goes on at its rhythm.
            rec.wait(lambda r: len(balloon_showings(r, texts)) >= 2, 2 * period,
                     "the run did not go on after the menu")
            following = balloon_showings(rec, texts)[1]["english"]["shown"]
            self.assertTrue(period - 0.3 <= following - shown <= period + 0.6,
                            f"the next pair came {following - shown:.2f} s after the one before, "
                            f"expected {period} s")

            d.click(*icon, button=3)
            item = d.accessible("menu item", EXIT, timeout=10)
            wait_until(lambda: "showing" in d.states("menu item", EXIT), 10, "the menu did not open")
            x, y, w, h = item["extents"]
            d.click(x + w // 2, y + h // 2)
            self.assertEqual(exit_status(prog, 20), 0, "Выход ends the program")

            # Leaving writes the settings, with the timings of this run.
            self.assertTrue(os.path.isfile(d.settings_path), "Выход writes settings.ini")
            with open(d.settings_path, "rb") as f:
                settings = f.read().decode("cp1251").splitlines()
            self.assertIn("Pause.Between=1", settings)
            self.assertIn("On.The.Screen=3", settings)


if __name__ == "__main__":
    unittest.main(verbosity=2)
