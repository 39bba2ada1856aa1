# SPDX-License-Identifier: GPL-3.0-or-later
# The program of the Debian package, run from an extracted copy (not installed) on the
# test desktop: it reads its trainings and help from the data folder beside its bin
# folder and keeps its settings in the user's configuration folder, not beside itself.
import os
import subprocess
import sys
import unittest

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(_HERE, "..", "desktop"))
from harness import (Desktop, BalloonRecorder, all_texts, balloon_showings,  # noqa: E402
                     built_in_training_texts, mouse_click_at, tray_icon_of, wait_until)
from test_help_fallback import install_stand_in_browser  # noqa: E402

DEB = os.environ.get("QUILLORA_DEB", "")
TITLE = "Quillora"
HELP = " Справка"
START = "НАЧАТЬ ТРЕНИНГ"
PAUSE = "между показами"
ON_SCREEN = "время на экране"


class PackageDesktop(Desktop):
    """The test desktop with the package's files under a folder of their own
    (``root``, as dpkg-deb -x lays them out) instead of a copied program folder."""

    def __init__(self, package, **kwargs):
        super().__init__(**kwargs)
        self.package = package

    def _place_program(self):
        self.root = os.path.join(self.tmp, "root")
        subprocess.run(["dpkg-deb", "-x", self.package, self.root], check=True, timeout=60,
                       capture_output=True)
        self.program_dir = os.path.join(self.root, "usr", "bin")
        self.data_dir = os.path.join(self.root, "usr", "share", "quillora")
        # The harness points XDG_CONFIG_HOME at <tmp>/config.
        self.config_dir = os.path.join(self.tmp, "config", "quillora")
        self.settings_path = os.path.join(self.config_dir, "settings.ini")


def tree(folder):
    """Every file and folder under folder, with its size and modification time."""
    found = {}
    for parent, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(parent, name)
            st = os.lstat(path)
            found[os.path.relpath(path, folder)] = (st.st_size, st.st_mtime_ns)
    return found


def exit_status(proc, timeout):
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


class PackagedProgramTest(unittest.TestCase):
    def test_reads_the_data_folder_and_keeps_settings_in_the_configuration_folder(self):
        if not os.path.isfile(DEB):
            self.fail(f"no package at {DEB!r} (set QUILLORA_DEB)")
        with PackageDesktop(DEB) as d:
            before = tree(d.root)
            record = install_stand_in_browser(d)
            prog = d.start_program()
            d.wait_for_window(TITLE, 30, pid=prog.pid)
            d.wait_for_accessible_app(30)
            self.assertFalse(os.path.exists(d.config_dir), "the start makes no settings folder")

            # The help's pages come from the data folder.
            d.do_action("menu item", HELP)
            wait_until(lambda: os.path.exists(record), 20, "the browser was not asked to open anything")
            with open(record) as f:
                opened = f.read().split()
            index = os.path.join(d.data_dir, "help", "index.html")
            self.assertEqual(len(opened), 1, opened)
            self.assertIn(opened[0], (index, "file://" + index))

            # A run shows the entries of the built-in training of the data folder.
            d.set_spin_value(PAUSE, 1)
            d.set_spin_value(ON_SCREEN, 3)
            wait_until(lambda: d.spin_value(PAUSE) == 1 and d.spin_value(ON_SCREEN) == 3, 10,
                       "the timings did not take the values")
            texts = built_in_training_texts(d.data_dir)
            with BalloonRecorder(d, prog.pid, all_texts(texts)) as rec:
                d.press(START)
                wait_until(lambda: not d.windows(TITLE), 10, "the settings window did not hide")
                rec.wait(lambda r: balloon_showings(r, texts), 10, "no pair of the training came")
                _, (x, y, w, h) = wait_until(lambda: tray_icon_of(d, prog.pid), 20,
                                             "the tray shows no icon of the program")
                mouse_click_at(d, x + w // 2, y + h // 2, count=2)
                window = d.wait_for_window(TITLE, 10, pid=prog.pid)

            # Closing writes the settings into the configuration folder and nowhere else.
            d.close_window(window)
            self.assertEqual(exit_status(prog, 20), 0, "closing the settings window ends the program")
            with open(d.settings_path, "rb") as f:
                settings = f.read().decode("cp1251").splitlines()
            self.assertIn("Pause.Between=1", settings)
            self.assertEqual(os.listdir(d.program_dir), ["quillora"])
            self.assertEqual(tree(d.root), before, "the package's files stay as they were")

            # The next start reads them from there.
            again = d.start_program()
            d.wait_for_window(TITLE, 30, pid=again.pid)
            d.wait_for_accessible_app(30)
            wait_until(lambda: d.spin_value(PAUSE) == 1, 10, "the next start did not read the settings")


if __name__ == "__main__":
    unittest.main(verbosity=2)
