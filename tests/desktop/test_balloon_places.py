# SPDX-License-Identifier: GPL-3.0-or-later
# Where the test pair stands on a 1920x1080 screen for each of the five places, and the fit rule at the bottom.
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Desktop, BalloonRecorder, balloon_showings, wait_until  # noqa: E402

TITLE = "Quillora"
TEST = "T E S T"
DISTANCE = "Расстояние, пикселей"
ENGLISH = " It is a test of original appearance."
RUSSIAN = " Это тест внешнего вида."
TEXTS = {(ENGLISH, RUSSIAN)}
GAP = 26
# How far a balloon's corner may lie from its point.
NEAR = 4


def corner(geometry, which):
    """The pixel at the named corner ("top left", ...) of a window's (x, y, w, h)."""
    x, y, w, h = geometry
    vertical, horizontal = which.split()
    return (x if horizontal == "left" else x + w - 1, y if vertical == "top" else y + h - 1)


class BalloonPlacesTest(unittest.TestCase):
    def assertNear(self, point, expected, what):
        self.assertTrue(abs(point[0] - expected[0]) <= NEAR and abs(point[1] - expected[1]) <= NEAR,
                        f"{what} at {point}, expected within {NEAR} px of {expected}")

    def show_test_pair(self, d, rec, place):
        """Checks the place's radio button, presses the test button and waits for the new pair."""
        d.do_action("radio button", place)
        wait_until(lambda: d.is_checked(place, "radio button"), 10, f"{place!r} is not checked")
        count = len(balloon_showings(rec, TEXTS))
        d.press(TEST)
        rec.wait(lambda r: len(balloon_showings(r, TEXTS)) > count
                 and len(r.current()) == 2, 10, f"the test pair did not show at {place!r}")
        return balloon_showings(rec, TEXTS)[-1]

    def close_pair_by_click(self, d, rec, balloon):
        x, y, w, h = balloon["geometry"]
        d.click(x + w // 2, y + h // 2)
        rec.wait(lambda r: not r.current(), 5, "a click did not close the test pair")

    def test_five_places_and_the_fit_rule(self):
        # (place, corner of both balloons next to their points, the English point)
        places = [
            ("В центре", "top left", (803, 492)),
            ("Вверху слева", "top left", (20, 25)),
            ("Вверху справа", "top right", (1900, 25)),
            ("Внизу слева", "bottom left", (20, 1020)),
            ("Внизу справа", "bottom right", (1900, 1020)),
        ]
        shots = os.environ.get("QUILLORA_SCREENSHOTS")
        with Desktop() as d:
            prog = d.start_program()
            d.wait_for_window(TITLE, 30, pid=prog.pid)
            d.wait_for_accessible_app(30)
            d.accessible("push button", TEST, timeout=20)
            self.assertTrue(d.is_checked("В центре", "radio button"), "the centre is the default")
            with BalloonRecorder(d, prog.pid, {ENGLISH, RUSSIAN}) as rec:
                for n, (place, which, point) in enumerate(places):
                    with self.subTest(place=place):
                        pair = self.show_test_pair(d, rec, place)
                        english = corner(pair["english"]["geometry"], which)
                        russian = corner(pair["russian"]["geometry"], which)
                        self.assertNear(english, point, f"{place}: English balloon's {which} corner")
                        self.assertEqual((russian[0] - english[0], russian[1] - english[1]), (0, GAP),
                                         f"{place}: the Russian balloon's {which} corner lies "
                                         f"the distance straight below the English one's")
                        if shots and n == 0:
                            os.makedirs(shots, exist_ok=True)
                            d.screenshot(os.path.join(shots, "test-pair-default-look.png"))
                            self.assertEqual(len(rec.current()), 2,
                                             "the pair stayed up for the screenshot")
                        # Either balloon takes the pair away.
                        self.close_pair_by_click(d, rec, pair["english" if n % 2 else "russian"])

                # At the bottom a distance of 100 puts the Russian point below the
                # screen: no side of it fits, so the last side tried (below right) is kept.
                d.set_spin_value(DISTANCE, 100)
                wait_until(lambda: d.spin_value(DISTANCE) == 100, 10, "the distance did not change")
                pair = self.show_test_pair(d, rec, "Внизу справа")
                self.assertNear(corner(pair["english"]["geometry"], "bottom right"), (1900, 1020),
                                "past the edge: English balloon's bottom-right corner")
                self.assertNear(corner(pair["russian"]["geometry"], "top left"), (1900, 1120),
                                "past the edge: Russian balloon's top-left corner")
                self.close_pair_by_click(d, rec, pair["english"])

    def test_test_button_over_an_open_pair_leaves_the_new_russian_balloon_alone(self):
        # The second show of the Russian balloon closes the first, and that close
        # takes with it the English balloon just shown.
        with Desktop() as d:
            prog = d.start_program()
            d.wait_for_window(TITLE, 30, pid=prog.pid)
            d.wait_for_accessible_app(30)
            d.accessible("push button", TEST, timeout=20)
            with BalloonRecorder(d, prog.pid, {ENGLISH, RUSSIAN}) as rec:
                d.press(TEST)
                rec.wait(lambda r: len(r.current()) == 2, 10, "the test pair did not show")
                first = {b["name"]: b["id"] for b in rec.current().values()}
                d.press(TEST)
                rec.wait(lambda r: [b["name"] for b in r.current().values()] == [RUSSIAN]
                         and first[RUSSIAN] not in r.current(), 10,
                         "only a new Russian balloon should remain")
                # The program is idle again once it answers the accessibility bus.
                self.assertIn("enabled", d.states("push button", TEST))
                self.assertEqual([b["name"] for b in rec.current().values()], [RUSSIAN],
                                 "the new Russian balloon stays alone")


if __name__ == "__main__":
    unittest.main(verbosity=2)
