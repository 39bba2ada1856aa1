# SPDX-License-Identifier: GPL-3.0-or-later
# One copy per user: later copies end silently while the first keeps its window; a later
# start brings the running copy's settings window back, which also stops its run.
import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (Desktop, BalloonRecorder, WindowWatch, all_texts, balloon_showings,  # noqa: E402
                     built_in_training_texts, wait_until)

TITLE = "Quillora"
START = "НАЧАТЬ ТРЕНИНГ"
PAUSE = "между показами"
ON_SCREEN = "время на экране"


def exit_status(proc, timeout):
    """The process's exit status once it ends, or None if it still runs."""
    deadline = time.monotonic() + timeout
    while proc.poll() is None and time.monotonic() < deadline:
        time.sleep(0.01)
    return proc.poll()


class SingleInstanceTest(unittest.TestCase):
    def start_first(self, d):
        first = d.start_program()
        window = d.wait_for_window(TITLE, 30, pid=first.pid)
        self.assertEqual(d.windows(TITLE), [window], "the first copy shows one main window")
        return first, window

    def test_second_copy_exits_silently_and_first_stays(self):
        with Desktop() as d:
            first, window = self.start_first(d)

            # The watch sees every window made meanwhile, also one that is
            # shown and taken down again at once.
            with d.watch_windows() as watch:
                second = d.start_program()
                started = time.monotonic()
                status = exit_status(second, 10)
                elapsed = time.monotonic() - started
            self.assertEqual(status, 0, "the second copy exits with status 0")
            self.assertLess(elapsed, 1.0, "the second copy ends within a second")
            self.assertEqual(watch.created_by_new_clients(), [],
                             "the second copy creates no window")

            self.assertIsNone(first.poll(), "the first copy keeps running")
            self.assertEqual(d.windows(TITLE), [window], "still one window titled Quillora")
            self.assertTrue(d.is_viewable(window))

            d.close_window(window)
            self.assertEqual(exit_status(first, 20), 0, "closing the main window ends the program")

            third = d.start_program()
            d.wait_for_window(TITLE, 30, pid=third.pid)
            self.assertIsNone(third.poll(), "a copy started after the first ended runs")
            self.assertEqual(len(d.windows(TITLE)), 1)

    def test_copy_after_a_killed_first_starts(self):
        # The marker must go with the process, however the process ends.
        with Desktop() as d:
            first, _ = self.start_first(d)
            first.send_signal(signal.SIGKILL)
            first.wait(10)
            wait_until(lambda: not d.windows(TITLE), 10, "the killed copy's window did not go")

            again = d.start_program()
            d.wait_for_window(TITLE, 30, pid=again.pid)
            self.assertIsNone(again.poll(), "a copy started after a crash runs")

    def test_twenty_copies_at_once_leave_one(self):
        with Desktop() as d:
            with d.watch_windows() as watch:
                copies = d.start_programs_together(20)
                window = d.wait_for_window(TITLE, 60)
            wait_until(lambda: sum(p.poll() is None for p in copies) <= 1, 30,
                       "the refused copies did not end")
            running = [p for p in copies if p.poll() is None]
            self.assertEqual(len(running), 1, "exactly one copy of twenty keeps running")
            statuses = sorted(p.returncode for p in copies if p.poll() is not None)
            self.assertEqual(statuses, [0] * 19, "every refused copy exits with status 0")

            self.assertEqual(d.window_pid(window), running[0].pid)
            # Windows are told apart by the X client that made them.
            runner = window & WindowWatch.CLIENT_MASK
            strays = [w for w in watch.mapped_by_new_clients()
                      if w & WindowWatch.CLIENT_MASK != runner]
            self.assertEqual(strays, [], "no refused copy showed a window")
            self.assertEqual(d.windows(TITLE), [window], "one window titled Quillora")
            self.assertIsNone(running[0].poll())


    def test_later_start_brings_the_settings_window_back_without_a_tray(self):
        # With no tray there is no icon to double-click: starting the program again is
        # the way back.
        pause, on_screen = 1, 3
        with Desktop(tray=False) as d:
            first, window = self.start_first(d)
            d.wait_for_accessible_app(30)
            d.set_spin_value(PAUSE, pause)
            d.set_spin_value(ON_SCREEN, on_screen)
            texts = built_in_training_texts(d.program_dir)
            with BalloonRecorder(d, first.pid, all_texts(texts)) as rec:
                d.press(START)
                wait_until(lambda: not d.windows(TITLE), 10, "the settings window did not hide")
                rec.wait(lambda r: balloon_showings(r, texts) and len(r.current()) == 2, 10, "no pair came")

                with d.watch_windows() as watch:
                    second = d.start_program()
                    self.assertEqual(exit_status(second, 10), 0, "the second copy exits with status 0")
                    back = d.wait_for_window(TITLE, 10, pid=first.pid)
                self.assertEqual(back, window, "the running copy shows its own settings window again")
                self.assertEqual(watch.created_by_new_clients(), [], "the second copy creates no window")
                rec.wait(lambda r: not r.current(), 5, "the balloons stayed on screen")
                wait_until(lambda: d.active_window() == window, 10,
                           "the settings window did not come to the front")
                shown = len(rec.shown())
                time.sleep(2 * (pause + on_screen))
                self.assertEqual(len(rec.shown()), shown, "the run went on after the later start")

            # Over the settings window a later start changes nothing more.
            third = d.start_program()
            self.assertEqual(exit_status(third, 10), 0)
            self.assertEqual(d.windows(TITLE), [window])
            self.assertIsNone(first.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
