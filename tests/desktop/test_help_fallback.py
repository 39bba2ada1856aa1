# SPDX-License-Identifier: GPL-3.0-or-later
# Help on a desktop with no program for help.chm: the same help opens as web pages in the browser.
import os
import stat
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Desktop, wait_until  # noqa: E402

TITLE = "Quillora"
HELP = " Справка"


def install_stand_in_browser(d):
    """A program the desktop knows as its web browser, which only records what it was
    asked to open; returns the file it records into."""
    record = os.path.join(d.tmp, "opened.txt")
    script = os.path.join(d.tmp, "stand-in-browser")
    with open(script, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{record}"\n')
    os.chmod(script, stat.S_IRWXU)
    applications = os.path.join(d.env["XDG_DATA_HOME"], "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, "stand-in-browser.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Stand-in browser\n"
                f"Exec={script} %u\nMimeType=text/html;\n")
    with open(os.path.join(d.env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\ntext/html=stand-in-browser.desktop\n")
    return record


class HelpFallbackTest(unittest.TestCase):
    def test_without_a_chm_viewer_the_help_opens_in_the_browser(self):
        with Desktop() as d:
            record = install_stand_in_browser(d)
            prog = d.start_program()
            d.wait_for_window(TITLE, 30, pid=prog.pid)
            d.wait_for_accessible_app(30)
            d.do_action("menu item", HELP)
            wait_until(lambda: os.path.exists(record), 20, "the browser was not asked to open anything")
            with open(record) as f:
                opened = f.read().split()
            index = os.path.join(d.program_dir, "help", "index.html")
            self.assertEqual(len(opened), 1, opened)
            self.assertTrue(opened[0] in (index, "file://" + index), opened)
            self.assertTrue(os.path.isfile(index), "the web pages of the help lie beside the program")
            self.assertIsNone(prog.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
