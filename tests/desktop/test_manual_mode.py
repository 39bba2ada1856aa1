# SPDX-License-Identifier: GPL-3.0-or-later
# The manual run on a real desktop: the system-wide hot key steps through the training while another program keeps the focus.
import contextlib
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (Desktop, BalloonRecorder, built_in_training_texts,  # noqa: E402
                     tray_icon_of, wait_until)

TITLE = "Quillora"
MANUAL = "БЕЗ ТАЙМЕРА "
MENU = "      НАЧАТЬ ТРЕНИНГ БЕЗ ТАЙМЕРА      "
START = "НАЧАТЬ ТРЕНИНГ"
HOT_KEY_EDIT = "Горячие клавиши"
KEEP = " Не менять"
BOTH = "ENG + RUS"
ENGLISH_FIRST = "Сначала ENG, затем RUS"
# Typed into the xterm at the end of a test: once it has arrived, every key
# sent before it has arrived too, so the xterm's input can be compared whole.
MARK = "end."


def exit_status(proc, timeout):
    deadline = time.monotonic() + timeout
    while proc.poll() is None and time.monotonic() < deadline:
        time.sleep(0.02)
    return proc.poll()


def ini_value(path, section, key):
    """The value of key in section of a settings file, or None."""
    with open(path, "rb") as f:
        lines = f.read().decode("cp1251").splitlines()
    current = None
    for line in lines:
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
        elif current == section and "=" in line:
            name, _, value = line.partition("=")
            if name == key:
                return value
    return None


class Screen:
    """What the balloons show, read from a BalloonRecorder and the training's lines."""

    def __init__(self, rec, texts):
        self.rec = rec
        self.texts = texts
        self.english_names = {english for english, _ in texts}

    def balloons(self):
        return list(self.rec.current().values())

    def describe(self):
        return ", ".join(repr(b["name"]) for b in self.balloons()) or "no balloon"

    def wait(self, predicate, timeout, what):
        """Waits until predicate(balloons on screen) gives a true value and returns it."""
        try:
            return self.rec.wait(lambda r: predicate(self.balloons()), timeout, what)
        except AssertionError as e:
            raise AssertionError(f"{e}; on screen: {self.describe()}") from None

    def english_alone(self, old_ids=()):
        """Waits for one English balloon, a window not among old_ids; returns it."""
        def one(balloons):
            return (balloons[0] if len(balloons) == 1 and balloons[0]["id"] not in old_ids
                    and balloons[0]["name"] in self.english_names else None)
        return self.wait(one, 10, "no lone English balloon came")

    def russian_under(self, english):
        """Waits for english still on screen with a new Russian balloon of its line; returns that."""
        def pair(balloons):
            if len(balloons) != 2 or english["id"] not in [b["id"] for b in balloons]:
                return None
            other = next(b for b in balloons if b["id"] != english["id"])
            return other if (english["name"], other["name"]) in self.texts else None
        return self.wait(pair, 10, f"the Russian text of {english['name']!r} did not come "
                                   "under its English balloon")

    def new_pair(self, old_ids=()):
        """Waits for an English and a Russian balloon of one line, both new; returns them."""
        def pair(balloons):
            if len(balloons) != 2 or any(b["id"] in old_ids for b in balloons):
                return None
            a, b = balloons
            if (a["name"], b["name"]) in self.texts:
                return a, b
            if (b["name"], a["name"]) in self.texts:
                return b, a
            return None
        return self.wait(pair, 10, "no new pair of one line came")

    def first_shown(self, english=True):
        """Waits until the run has shown its first English (or Russian) balloon; returns it."""
        def shown(rec):
            return next((e for e in rec.shown()
                         if (e["name"] in self.english_names) == english), None)
        return self.rec.wait(shown, 10, "the start showed no balloon")

    def went(self, balloon):
        return any(e["kind"] == "hidden" and e["id"] == balloon["id"] for e in self.rec.events())


class ManualModeTest(unittest.TestCase):
    # ----- the steps every test takes --------------------------------------

    def start_program(self, d):
        prog = d.start_program()
        d.wait_for_window(TITLE, 30, pid=prog.pid)
        d.wait_for_accessible_app(30)
        d.accessible("push button", START, within=TITLE, timeout=20)
        return prog

    def open_manual_window(self, d, prog):
        d.do_action("menu item", MENU)
        window = d.wait_for_window(MANUAL, 10, pid=prog.pid)
        wait_until(lambda: not d.windows(TITLE), 10, "the settings window did not hide")
        d.accessible("push button", START, within=MANUAL, timeout=10)
        return window

    def choose_mode(self, d, mode):
        if not d.is_checked(mode, role="radio button", within=MANUAL):
            d.do_action("radio button", mode, within=MANUAL)
        wait_until(lambda: d.is_checked(mode, role="radio button", within=MANUAL), 10,
                   f"{mode!r} did not become checked")

    def start_run(self, d, term):
        """Presses the manual window's start button, then gives the xterm the focus."""
        d.press(START, within=MANUAL)
        wait_until(lambda: not d.windows(MANUAL), 10, "the manual-mode window did not hide")
        self.assertEqual(d.windows(TITLE), [], "the settings window stays hidden")
        d.activate_window(term.window)

    def english_on_screen(self, d, term, screen, combination="alt+q"):
        """A lone English balloon of the run on screen: the start's, or, if that is
        closed already, the next press's (a press after a closed balloon shows a new
        line's English text). Whether the start's stays is the English-first test's
        business."""
        screen.first_shown()
        balloons = screen.balloons()
        if len(balloons) == 1 and balloons[0]["name"] in screen.english_names:
            return balloons[0]
        self.assertEqual(balloons, [], "the start left a balloon other than its English text")
        self.hot_key(d, term, combination)
        return screen.english_alone()

    def hot_key(self, d, term, combination="alt+q"):
        d.key(combination)
        self.assertKeepsFocus(d, term)

    def assertKeepsFocus(self, d, term, when=""):
        self.assertEqual(d.active_window(), term.window, f"the xterm is no longer active {when}")
        self.assertEqual(d.focused_window(), term.window,
                         f"the xterm lost the keyboard focus {when}")

    def assertReceivedOnly(self, d, term, expected):
        """The xterm got exactly expected, then the closing mark."""
        d.type_text(MARK)
        wait_until(lambda: term.received().endswith(MARK), 10,
                   f"the xterm did not get the closing mark (got {term.received()!r})")
        self.assertEqual(term.received(), expected + MARK, "what the xterm received")

    @contextlib.contextmanager
    def session(self):
        """A desktop with an xterm, the program's settings window and a balloon recorder."""
        with Desktop() as d:
            term = d.start_xterm("work")
            prog = self.start_program(d)
            texts = built_in_training_texts(d.program_dir)
            with BalloonRecorder(d, prog.pid) as rec:
                yield d, term, prog, Screen(rec, texts)

    # ----- the tests ---------------------------------------------------------

    def test_english_first_steps_english_russian_then_the_next_line(self):
        with self.session() as (d, term, prog, screen):
            self.open_manual_window(d, prog)
            self.assertTrue(d.is_checked(ENGLISH_FIRST, role="radio button", within=MANUAL),
                            "English first is the mode of a first start")
            self.start_run(d, term)

            english1 = screen.first_shown()
            self.assertKeepsFocus(d, term, "after the start")
            gone = next((e for e in screen.rec.events() if e["kind"] == "hidden"), None)
            if gone:
                self.fail(f"the start's English balloon {english1['name']!r} went "
                          f"{gone['t'] - english1['t']:.2f} s after it came, with nothing "
                          "pressed or clicked")
            self.assertEqual(list(screen.rec.current()), [english1["id"]],
                             "the start shows its English text alone")

            self.hot_key(d, term)
            russian1 = screen.russian_under(english1)
            self.assertKeepsFocus(d, term, "after the first press")

            self.hot_key(d, term)
            english2 = screen.english_alone(old_ids={english1["id"], russian1["id"]})
            self.assertTrue(screen.went(english1) and screen.went(russian1),
                            "line 1's balloons went before line 2's English text came")
            self.assertKeepsFocus(d, term, "after the second press")

            self.hot_key(d, term)
            screen.russian_under(english2)
            self.assertKeepsFocus(d, term, "after the third press")

            names = [e["name"] for e in screen.rec.shown()]
            self.assertEqual(len(names), 4, f"four balloons in all, one per step (shown: {names})")
            self.assertReceivedOnly(d, term, "")

    def test_english_and_russian_each_press_replaces_the_pair(self):
        with self.session() as (d, term, prog, screen):
            self.open_manual_window(d, prog)
            self.choose_mode(d, BOTH)
            self.start_run(d, term)

            # The start's pair, whether it stays or not.
            screen.rec.wait(lambda r: len(r.shown()) >= 2, 10, "the start showed no pair")
            english, russian = screen.rec.shown()[:2]
            self.assertIn((english["name"], russian["name"]), screen.texts,
                          "the start shows the English and the Russian text of one line")
            pair = (english, russian)
            pairs = [pair]
            gone = set()
            for press in range(1, 6):
                self.hot_key(d, term)
                gone |= {b["id"] for b in pair}
                pair = screen.new_pair(old_ids=gone)
                self.assertTrue(all(screen.went(b) for b in pairs[-1]),
                                f"press {press}: the pair before went")
                self.assertKeepsFocus(d, term, f"after press {press}")
                pairs.append(pair)

            names = {(e["name"], r["name"]) for e, r in pairs}
            self.assertGreater(len(names), 1, "six pairs in a row all showed the same line")
            for n, (english, russian) in enumerate(pairs):
                ex, ey, _, _ = english["geometry"]
                rx, ry, _, _ = russian["geometry"]
                self.assertEqual(rx, ex, f"pair {n}: both balloons hang from the same x")
                self.assertGreater(ry, ey, f"pair {n}: the Russian balloon is below the English one")
            self.assertEqual(len(screen.rec.shown()), 12, "two balloons per step and no other")
            self.assertReceivedOnly(d, term, "")

    def test_clicking_the_english_balloon_away_skips_its_russian_text(self):
        with self.session() as (d, term, prog, screen):
            self.open_manual_window(d, prog)
            self.start_run(d, term)

            english1 = self.english_on_screen(d, term, screen)
            x, y, w, h = english1["geometry"]
            d.click(x + w // 2, y + h // 2)
            screen.wait(lambda balloons: not balloons, 5, "a click did not close the English balloon")
            self.assertKeepsFocus(d, term, "after the click on the balloon")
            shown = len(screen.rec.shown())

            self.hot_key(d, term)
            english2 = screen.english_alone(old_ids={english1["id"]})
            # The next press shows the Russian text of the new line, so the press
            # before showed its English text alone.
            self.hot_key(d, term)
            russian2 = screen.russian_under(english2)

            names = [e["name"] for e in screen.rec.shown()[shown:]]
            self.assertEqual(names, [english2["name"], russian2["name"]],
                             "after the click: the next line's English, then its Russian text")
            self.assertReceivedOnly(d, term, "")

    def test_settings_window_from_the_tray_ends_the_run_and_frees_the_key(self):
        with self.session() as (d, term, prog, screen):
            icon = wait_until(lambda: tray_icon_of(d, prog.pid), 20,
                              "the tray shows no icon of the program")
            _, (ix, iy, iw, ih) = icon

            # What the xterm gets for the combination when nobody holds it.
            d.activate_window(term.window)
            d.key("alt+q")
            usual = wait_until(term.received, 10, "the xterm got nothing for Alt+Q")

            self.open_manual_window(d, prog)
            self.start_run(d, term)
            english = self.english_on_screen(d, term, screen)
            self.hot_key(d, term)
            screen.russian_under(english)

            d.double_click(ix + iw // 2, iy + ih // 2)
            d.wait_for_window(TITLE, 10, pid=prog.pid)
            self.assertEqual(d.windows(MANUAL), [], "the manual-mode window stays hidden")
            screen.wait(lambda balloons: not balloons, 5, "the pair stayed after the run ended")

            d.activate_window(term.window)
            shown = len(screen.rec.shown())
            d.key("alt+q")
            # The key reaching the xterm shows that nothing holds it any more.
            wait_until(lambda: term.received() == usual * 2, 10,
                       f"the xterm did not get Alt+Q as usual (got {term.received()!r})")
            self.assertEqual(len(screen.rec.shown()), shown, "a press after the run showed a balloon")
            self.assertEqual(screen.balloons(), [], "a press after the run showed a balloon")
            self.assertReceivedOnly(d, term, usual * 2)

    def test_combination_typed_with_keep_unchecked_steps_the_run_and_is_stored(self):
        with self.session() as (d, term, prog, screen):
            icon = wait_until(lambda: tray_icon_of(d, prog.pid), 20,
                              "the tray shows no icon of the program")
            _, (ix, iy, iw, ih) = icon
            d.activate_window(term.window)
            d.key("alt+q")
            usual = wait_until(term.received, 10, "the xterm got nothing for Alt+Q")

            window = self.open_manual_window(d, prog)
            edit = d.accessible(None, HOT_KEY_EDIT, within=MANUAL)
            self.assertEqual(edit["text"], "Alt+Q", "the combination of a first start")
            self.assertNotIn("enabled", edit["states"], "the edit is locked while Не менять is checked")
            self.assertTrue(d.is_checked(KEEP, within=MANUAL))

            d.do_action("check box", KEEP, within=MANUAL)
            wait_until(lambda: not d.is_checked(KEEP, within=MANUAL), 10, "Не менять stayed checked")
            wait_until(lambda: "enabled" in d.accessible(None, HOT_KEY_EDIT, within=MANUAL)["states"],
                       10, "unchecking Не менять did not unlock the edit")

            d.activate_window(window)
            x, y, w, h = d.accessible(None, HOT_KEY_EDIT, within=MANUAL)["extents"]
            d.click(x + w // 2, y + h // 2)
            wait_until(lambda: "focused" in d.accessible(None, HOT_KEY_EDIT, within=MANUAL)["states"],
                       10, "the edit did not take the focus")
            d.key("ctrl+k")
            wait_until(lambda: d.accessible(None, HOT_KEY_EDIT, within=MANUAL)["text"] == "Ctrl+K", 10,
                       "the edit does not show the typed combination")

            self.start_run(d, term)
            screen.first_shown()
            shown = len(screen.rec.shown())

            # The old combination is free: the xterm gets it and nothing shows.
            d.key("alt+q")
            wait_until(lambda: term.received() == usual * 2, 10,
                       f"Alt+Q did not reach the xterm during the run (got {term.received()!r})")
            self.assertEqual(len(screen.rec.shown()), shown, "Alt+Q still stepped the run")

            english = self.english_on_screen(d, term, screen, "ctrl+k")
            self.hot_key(d, term, "ctrl+k")
            screen.russian_under(english)
            self.hot_key(d, term, "ctrl+k")
            screen.english_alone(old_ids={english["id"]})
            self.assertReceivedOnly(d, term, usual * 2)

            # The settings window back from the tray, then closed: the program ends
            # and writes its settings.
            d.double_click(ix + iw // 2, iy + ih // 2)
            settings = d.wait_for_window(TITLE, 10, pid=prog.pid)
            d.close_window(settings)
            self.assertEqual(exit_status(prog, 20), 0, "closing the settings window ends the program")
            self.assertTrue(os.path.isfile(d.settings_path), "leaving writes settings.ini")
            self.assertEqual(ini_value(d.settings_path, "NO.TIMER", "HotKeys"), "Ctrl+K",
                             "the typed combination is stored")
            self.assertEqual(ini_value(d.settings_path, "NO.TIMER", "ENG.Alone"), "1",
                             "the English-first mode is stored")


if __name__ == "__main__":
    unittest.main(verbosity=2)
