# SPDX-License-Identifier: GPL-3.0-or-later
# The tray menu's own items on a real desktop: the timed run keeps quiet over a focused
# full-screen window and shows over a normal one; the menu lists the new items.
import os
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (Desktop, BalloonRecorder, all_texts, balloon_showings,  # noqa: E402
                     built_in_training_texts, mouse_click_at, popups_of, tray_icon_of, wait_until)

TITLE = "Quillora"
START = "НАЧАТЬ ТРЕНИНГ"
PAUSE = "между показами"
ON_SCREEN = "время на экране"


def start_settings_window(d, pause=1, on_screen=1):
    prog = d.start_program()
    d.wait_for_window(TITLE, 30, pid=prog.pid)
    d.wait_for_accessible_app(30)
    d.accessible("push button", START, timeout=20)
    d.set_spin_value(PAUSE, pause)
    d.set_spin_value(ON_SCREEN, on_screen)
    wait_until(lambda: d.spin_value(PAUSE) == pause and d.spin_value(ON_SCREEN) == on_screen,
               10, "the timings did not take the values")
    return prog


def is_full_screen(d, wid):
    out = d._run(["xprop", "-id", hex(wid), "_NET_WM_STATE"], check=False).stdout
    return "_NET_WM_STATE_FULLSCREEN" in out


class TrayExtrasTest(unittest.TestCase):
    def test_quiet_over_a_focused_full_screen_window(self):
        with Desktop() as d:
            term = d.start_xterm("film")
            prog = start_settings_window(d)
            texts = built_in_training_texts(d.program_dir)
            with BalloonRecorder(d, prog.pid, all_texts(texts)) as rec:
                d.press(START)
                wait_until(lambda: not d.windows(TITLE), 10, "the settings window did not hide")
                # A normal focused window: pairs come.
                d.activate_window(term.window)
                rec.wait(lambda r: len(balloon_showings(r, texts)) >= 1, 10,
                         "no pair came over a normal window")

                d._run(["wmctrl", "-i", "-r", hex(term.window), "-b", "add,fullscreen"])
                wait_until(lambda: is_full_screen(d, term.window), 10,
                           "the window manager did not make the xterm full screen")
                d.activate_window(term.window)
                # Whatever pair was on screen goes at its time; from then on none comes.
                rec.wait(lambda r: not r.current(), 5, "the pair on screen did not go")
                quiet_from = time.monotonic()
                # Four whole cycles of one second's pause and one on screen: an absence
                # can only be seen over time.
                while time.monotonic() - quiet_from < 8:
                    self.assertTrue(d.active_window() == term.window and is_full_screen(d, term.window),
                                    "the full-screen xterm lost the focus or its state")
                    time.sleep(0.5)
                shown_while_full = [e for e in rec.events()
                                    if e["kind"] == "shown" and e["t"] > quiet_from]
                self.assertEqual(shown_while_full, [], "a pair showed over the full-screen window")

                # Back to a normal window: the cycle has gone on and pairs come again.
                d._run(["wmctrl", "-i", "-r", hex(term.window), "-b", "remove,fullscreen"])
                wait_until(lambda: not is_full_screen(d, term.window), 10,
                           "the xterm stayed full screen")
                normal_from = time.monotonic()
                rec.wait(lambda r: any(e["kind"] == "shown" and e["t"] > normal_from
                                       for e in r.events()), 10,
                         "no pair came once the window was normal again")
                self.assertEqual(d.active_window(), term.window, "the pair left the focus alone")

    def test_tray_menu_lists_the_new_items(self):
        with Desktop() as d:
            prog = d.start_program()
            d.wait_for_window(TITLE, 30, pid=prog.pid)
            d.wait_for_accessible_app(30)
            _, (x, y, w, h) = wait_until(lambda: tray_icon_of(d, prog.pid), 20,
                                         "the tray shows no icon of the program")
            mouse_click_at(d, x + w // 2, y + h // 2, button=3)
            menu = wait_until(lambda: popups_of(d, prog.pid), 10, "the menu did not open")
            shots = os.environ.get("QUILLORA_SHOTS_DIR") or tempfile.gettempdir()
            d.screenshot(os.path.join(shots, "tray-menu.png"))
            # The tray's menu is not on the accessibility bus: its size tells the new rows.
            # Two items and a separator took about 60 pixels; seven rows and four
            # separators take well over twice that.
            _, _, _, height = menu[0]["geometry"]
            self.assertGreater(height, 140, "the menu holds no more than its two first items")
            d.key("Escape")
            wait_until(lambda: not popups_of(d, prog.pid), 10, "the menu did not close")


if __name__ == "__main__":
    unittest.main()
