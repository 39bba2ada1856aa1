# SPDX-License-Identifier: GPL-3.0-or-later
# The frames the window manager gives the two fixed-size windows: no maximise box, the rest as asked for.
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Desktop  # noqa: E402

TITLE = "Quillora"
MANUAL = "БЕЗ ТАЙМЕРА "
MENU = "      НАЧАТЬ ТРЕНИНГ БЕЗ ТАЙМЕРА      "


def allowed_actions(d, wid):
    """What the window manager lets the user do with the window (_NET_WM_ALLOWED_ACTIONS)."""
    out = d._run(["xprop", "-id", hex(wid), "_NET_WM_ALLOWED_ACTIONS"]).stdout
    return {name.strip().replace("_NET_WM_ACTION_", "") for name in out.split("=", 1)[-1].split(",")}


# Bits of the _MOTIF_WM_HINTS property, through which a program tells any window manager
# which buttons and actions its window has.
MWM_HINTS_FUNCTIONS = 0x1
MWM_HINTS_DECORATIONS = 0x2
MWM_FUNC_ALL = 0x1
MWM_FUNC_MAXIMIZE = 0x10
MWM_DECOR_ALL = 0x1
MWM_DECOR_MAXIMIZE = 0x40


def motif_hints(d, wid):
    """(flags, functions, decorations) of the window's _MOTIF_WM_HINTS."""
    out = d._run(["xprop", "-id", hex(wid), "_MOTIF_WM_HINTS"]).stdout
    values = [int(v.strip(), 16) for v in out.split("=", 1)[-1].split(",")]
    return values[0], values[1], values[2]


def asks_for_maximise(d, wid):
    """Whether the window's hints leave a maximise button or action to the window manager."""
    flags, functions, decorations = motif_hints(d, wid)
    # The "all" bit turns the meaning of the others round: all but those named.
    function = not (flags & MWM_HINTS_FUNCTIONS) or bool(functions & MWM_FUNC_ALL) != bool(functions & MWM_FUNC_MAXIMIZE)
    decoration = not (flags & MWM_HINTS_DECORATIONS) or bool(decorations & MWM_DECOR_ALL) != bool(decorations & MWM_DECOR_MAXIMIZE)
    return function or decoration


class WindowFramesTest(unittest.TestCase):
    def test_fixed_windows_cannot_be_maximised(self):
        with Desktop() as d:
            prog = d.start_program()
            window = d.wait_for_window(TITLE, 30, pid=prog.pid)
            d.wait_for_accessible_app(30)
            self.assertFalse(asks_for_maximise(d, window), motif_hints(d, window))
            actions = allowed_actions(d, window)
            self.assertNotIn("MAXIMIZE_HORZ", actions, actions)
            self.assertNotIn("MAXIMIZE_VERT", actions, actions)
            self.assertIn("MINIMIZE", actions, "the settings window keeps its minimise box")
            self.assertIn("CLOSE", actions)

            d.do_action("menu item", MENU)
            manual = d.wait_for_window(MANUAL, 10, pid=prog.pid)
            self.assertFalse(asks_for_maximise(d, manual), motif_hints(d, manual))
            actions = allowed_actions(d, manual)
            self.assertNotIn("MAXIMIZE_HORZ", actions, actions)
            self.assertNotIn("MAXIMIZE_VERT", actions, actions)
            self.assertIn("CLOSE", actions)


if __name__ == "__main__":
    unittest.main(verbosity=2)
