# SPDX-License-Identifier: GPL-3.0-or-later
# The tray icon: its picture and tooltip; during a run a double click stops it (a single
# click where the tray only reports single clicks), and its menu ends the program.
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (Desktop, BalloonRecorder, all_texts, balloon_showings,  # noqa: E402
                     built_in_training_texts, distinct_colours, mouse_click_at, popups_of, tray_icon_of,
                     wait_until)

TITLE = "Quillora"
START = "НАЧАТЬ ТРЕНИНГ"
PAUSE = "между показами"
ON_SCREEN = "время на экране"


def exit_status(proc, timeout):
    deadline = time.monotonic() + timeout
    while proc.poll() is None and time.monotonic() < deadline:
        time.sleep(0.02)
    return proc.poll()


class TrayTest(unittest.TestCase):
    def start_program(self, d, pause, on_screen):
        """Starts the program with the given timings; returns it and its tray icon's centre."""
        prog = d.start_program()
        d.wait_for_window(TITLE, 30, pid=prog.pid)
        d.wait_for_accessible_app(30)
        _, (x, y, w, h) = wait_until(lambda: tray_icon_of(d, prog.pid), 20,
                                     "the tray shows no icon of the program")
        d.set_spin_value(PAUSE, pause)
        d.set_spin_value(ON_SCREEN, on_screen)
        wait_until(lambda: d.spin_value(PAUSE) == pause and d.spin_value(ON_SCREEN) == on_screen,
                   10, "the timings did not take the values")
        return prog, (x + w // 2, y + h // 2)

    def press_start(self, d):
        d.press(START)
        wait_until(lambda: not d.windows(TITLE), 10, "the settings window did not hide")

    def test_icon_shows_a_picture_and_its_tooltip(self):
        with Desktop() as d:
            prog = d.start_program()
            d.wait_for_window(TITLE, 30, pid=prog.pid)
            d.wait_for_accessible_app(30)
            _, icon = wait_until(lambda: tray_icon_of(d, prog.pid), 20,
                                 "the tray shows no icon of the program")
            x, y, w, h = icon
            # The pointer starts in the middle of the screen.
            d.move_mouse(x + w // 2, y + h // 2)
            d.accessible("tool tip", TITLE, timeout=10)
            # A picture, not a blank square of the tray's background.
            wait_until(lambda: distinct_colours(d, icon) > 1, 10, "the tray icon shows no picture")

    def test_double_click_on_the_icon_stops_the_run_and_shows_the_settings(self):
        pause, on_screen = 1, 3
        with Desktop() as d:
            prog, icon = self.start_program(d, pause, on_screen)
            texts = built_in_training_texts(d.program_dir)
            with BalloonRecorder(d, prog.pid, all_texts(texts)) as rec:
                self.press_start(d)
                rec.wait(lambda r: balloon_showings(r, texts) and len(r.current()) == 2, 10,
                         "no pair came")

                mouse_click_at(d, *icon, count=2)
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
                mouse_click_at(d, *icon, count=2)
                wait_until(lambda: d.active_window() == window, 10,
                           "the settings window left the front")
                self.assertEqual(d.windows(TITLE), [window])
                self.assertEqual(len(rec.shown()), shown)
                self.assertIsNone(prog.poll())

    def test_menu_closes_the_balloons_keeps_the_run_and_its_exit_ends_the_program(self):
        pause, on_screen = 1, 3
        period = pause + on_screen
        with Desktop() as d:
            prog, icon = self.start_program(d, pause, on_screen)
            texts = built_in_training_texts(d.program_dir)
            with BalloonRecorder(d, prog.pid, all_texts(texts)) as rec:
                self.press_start(d)
                rec.wait(lambda r: balloon_showings(r, texts) and len(r.current()) == 2, 10,
                         "no pair came")
                shown = balloon_showings(rec, texts)[0]["english"]["shown"]

                # Opening the menu brings the program forward, which closes the balloons.
                mouse_click_at(d, *icon, button=3)
                wait_until(lambda: popups_of(d, prog.pid), 10, "the menu did not open")
                rec.wait(lambda r: not r.current(), 5, "the menu left the balloons on screen")
                d.key("Escape")
                wait_until(lambda: not popups_of(d, prog.pid), 10, "the menu did not close")
                self.assertEqual(d.windows(TITLE), [], "dismissing the menu shows no settings window")

                # The run goes on at its rhythm.
                rec.wait(lambda r: len(balloon_showings(r, texts)) >= 2, 2 * period,
                         "the run did not go on after the menu")
                following = balloon_showings(rec, texts)[1]["english"]["shown"]
                self.assertTrue(period - 0.3 <= following - shown <= period + 0.6,
                                f"the next pair came {following - shown:.2f} s after the one "
                                f"before, expected {period} s")

                # "Выход" is the menu's last item, below the stop item and a separator.
                mouse_click_at(d, *icon, button=3)
                menu = wait_until(lambda: popups_of(d, prog.pid), 10, "the menu did not open")
                x, y, w, h = menu[0]["geometry"]
                mouse_click_at(d, x + w // 2, y + h - 8)
                self.assertEqual(exit_status(prog, 20), 0, "Выход ends the program")

            # Leaving writes the settings, with the timings of this run.
            self.assertTrue(os.path.isfile(d.settings_path), "Выход writes settings.ini")
            with open(d.settings_path, "rb") as f:
                settings = f.read().decode("cp1251").splitlines()
            self.assertIn("Pause.Between=1", settings)
            self.assertIn("On.The.Screen=3", settings)


    def test_single_click_on_a_status_notifier_tray_stops_the_run(self):
        # A StatusNotifierItem host reports a left click as one activation and never a
        # double click; the stand-in host here does what such a host does on a click.
        pause, on_screen = 1, 3
        host_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sni_host.py")
        with Desktop(tray=False) as d:
            host = subprocess.Popen(["/usr/bin/python3", host_script], env=d.program_env(),
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
            try:
                self.assertEqual(host.stdout.readline().strip(), "ready")
                prog = d.start_program()
                d.wait_for_window(TITLE, 30, pid=prog.pid)
                d.wait_for_accessible_app(30)
                self.assertTrue(host.stdout.readline().startswith("item "),
                                "the program did not give its icon to the StatusNotifierItem host")
                d.set_spin_value(PAUSE, pause)
                d.set_spin_value(ON_SCREEN, on_screen)
                texts = built_in_training_texts(d.program_dir)
                with BalloonRecorder(d, prog.pid, all_texts(texts)) as rec:
                    self.press_start(d)
                    rec.wait(lambda r: balloon_showings(r, texts) and len(r.current()) == 2, 10,
                             "no pair came")
                    host.stdin.write("activate\n")
                    window = d.wait_for_window(TITLE, 10, pid=prog.pid)
                    rec.wait(lambda r: not r.current(), 5, "the click left balloons on screen")
                    shown = len(rec.shown())
                    time.sleep(2 * (pause + on_screen))
                    self.assertEqual(len(rec.shown()), shown, "a balloon came after the run was stopped")
                    self.assertEqual(d.windows(TITLE), [window])
                self.assertIsNone(prog.poll())
            finally:
                host.stdin.write("quit\n")
                host.stdin.close()
                try:
                    host.wait(5)
                except subprocess.TimeoutExpired:
                    host.kill()
                    host.wait()
                host.stdout.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
