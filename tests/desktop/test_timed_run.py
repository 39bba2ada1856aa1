# SPDX-License-Identifier: GPL-3.0-or-later
# The timed run on a real desktop: the rhythm of the pairs, where they stand, the focus, and clicks on them.
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (Desktop, BalloonRecorder, all_texts, balloon_showings,  # noqa: E402
                     built_in_training_texts, wait_until)

TITLE = "Quillora"
START = "НАЧАТЬ ТРЕНИНГ"
PAUSE = "между показами"
ON_SCREEN = "время на экране"
# Where the settings window's defaults put the pair on a 1920x1080 screen.
CENTRE = (803, 492)
GAP = 26
# How far a balloon's corner may lie from its point.
NEAR = 4


def start_settings_window(d):
    prog = d.start_program()
    d.wait_for_window(TITLE, 30, pid=prog.pid)
    d.wait_for_accessible_app(30)
    d.accessible("push button", START, timeout=20)
    return prog


def set_timings(d, pause, on_screen):
    d.set_spin_value(PAUSE, pause)
    d.set_spin_value(ON_SCREEN, on_screen)
    wait_until(lambda: d.spin_value(PAUSE) == pause and d.spin_value(ON_SCREEN) == on_screen,
               10, "the timings did not take the values")


def press_start(d):
    """Presses the start button; returns the moments just before and after the press."""
    before = time.monotonic()
    d.press(START)
    after = time.monotonic()
    wait_until(lambda: not d.windows(TITLE), 10, "the settings window did not hide")
    return before, after


class TimedRunTest(unittest.TestCase):
    def assertBetween(self, value, low, high, what):
        self.assertTrue(low <= value <= high, f"{what}: {value:.2f} s, expected {low}..{high} s")

    def assertPairUnderCentre(self, showing):
        ex, ey, _, _ = showing["english"]["geometry"]
        rx, ry, _, _ = showing["russian"]["geometry"]
        self.assertLessEqual(abs(ex - CENTRE[0]), NEAR, f"English balloon's left {ex}")
        self.assertLessEqual(abs(ey - CENTRE[1]), NEAR, f"English balloon's top {ey}")
        self.assertEqual(rx, ex, "both balloons hang from the same x")
        self.assertEqual(ry - ey, GAP, "the Russian balloon's point lies the distance lower")

    def test_pairs_keep_the_rhythm_and_leave_the_focus_alone(self):
        with Desktop() as d:
            term = d.start_xterm("work")
            prog = start_settings_window(d)
            set_timings(d, 1, 1)
            texts = built_in_training_texts(d.program_dir)
            d.activate_window(term.window)

            with BalloonRecorder(d, prog.pid, all_texts(texts)) as rec:
                before, after = press_start(d)
                self.assertEqual(d.active_window(), term.window,
                                 "the xterm keeps the focus when the window hides")
                typed = ""
                for cycle in range(1, 4):
                    rec.wait(lambda r: len(balloon_showings(r, texts)) >= cycle, 10,
                             f"pair {cycle} did not come")
                    self.assertEqual(d.active_window(), term.window,
                                     f"the xterm keeps the focus while pair {cycle} shows")
                    word = f"cycle{cycle} "
                    d.type_text(word)
                    typed += word
                rec.wait(lambda r: all(s["russian"]["hidden"] and s["english"]["hidden"]
                                       for s in balloon_showings(r, texts)[:3]), 10,
                         "the third pair did not go")
                showings = balloon_showings(rec, texts)[:3]
                events = rec.events()

            wait_until(lambda: term.received() == typed, 10,
                       f"the xterm did not get what was typed (got {term.received()!r})")
            self.assertEqual(d.windows(TITLE), [], "the settings window stays hidden")

            # Both balloons of a pair come and go together; nothing else showed.
            self.assertEqual(len([e for e in events if e["kind"] == "shown"
                                  and e["t"] <= showings[-1]["russian"]["shown"]]), 6,
                             "three pairs of balloons and no other balloon")
            for n, s in enumerate(showings, 1):
                self.assertLess(s["russian"]["shown"] - s["english"]["shown"], 0.2,
                                f"pair {n}: the Russian balloon follows the English one at once")
                self.assertLess(abs(s["russian"]["hidden"] - s["english"]["hidden"]), 0.2,
                                f"pair {n}: the balloons go together")
                self.assertPairUnderCentre(s)

            # The start button's press is completed a tenth of a second after the
            # action returns, then the pause counts.
            first = showings[0]["english"]["shown"]
            self.assertGreaterEqual(first - before, 0.9, "the first pair waits one pause")
            self.assertLessEqual(first - after, 1.9, "the first pair comes after one pause")
            for n, s in enumerate(showings, 1):
                self.assertBetween(s["russian"]["hidden"] - s["english"]["shown"], 0.7, 1.5,
                                   f"pair {n} on screen")
            for n in range(1, 3):
                self.assertBetween(showings[n]["english"]["shown"]
                                   - showings[n - 1]["english"]["shown"], 1.7, 2.6,
                                   f"pair {n} to pair {n + 1}")

    def test_click_on_either_balloon_closes_both_and_the_rhythm_goes_on(self):
        pause, on_screen = 2, 4
        period = pause + on_screen
        with Desktop() as d:
            prog = start_settings_window(d)
            set_timings(d, pause, on_screen)
            texts = built_in_training_texts(d.program_dir)
            with BalloonRecorder(d, prog.pid, all_texts(texts)) as rec:
                press_start(d)
                for n, which in enumerate(("english", "russian")):
                    rec.wait(lambda r: len(balloon_showings(r, texts)) > n, 15,
                             f"pair {n + 1} did not come")
                    target = balloon_showings(rec, texts)[n][which]
                    x, y, w, h = target["geometry"]
                    clicked = time.monotonic()
                    d.click(x + w // 2, y + h // 2)
                    rec.wait(lambda r: not r.current(), 5,
                             f"a click on the {which} balloon did not close the pair")
                    closed = balloon_showings(rec, texts)[n]
                    for side in ("english", "russian"):
                        self.assertLess(closed[side]["hidden"] - clicked, 1.0,
                                        f"the {side} balloon closes at the click on the {which} one")
                    self.assertLess(closed["russian"]["hidden"] - closed["russian"]["shown"],
                                    on_screen - 1, "the pair went before its time on screen")
                rec.wait(lambda r: len(balloon_showings(r, texts)) >= 3, 15,
                         "the pair after the clicks did not come")
                showings = balloon_showings(rec, texts)
            for n in range(1, 3):
                self.assertBetween(showings[n]["english"]["shown"]
                                   - showings[n - 1]["english"]["shown"],
                                   period - 0.3, period + 0.6,
                                   f"pair {n} to pair {n + 1} after a click")
            self.assertPairUnderCentre(showings[2])


if __name__ == "__main__":
    unittest.main(verbosity=2)
