#!/usr/bin/env python3
"""--batch on a terminal: the console shows the reports and notes only, with
no escape sequence, no pause and no closing screen; without --batch the same
run on a terminal shows all three, so the test can tell them apart.

    batch_test.py HELIXOR EXAMPLES_DIR
"""

import os
import pty
import shutil
import subprocess
import sys
import tempfile
import unittest

HELIXOR = None
EXAMPLES = None


def run_on_terminal(directory, args):
    """Runs helixor with its standard output and error on a pseudo-terminal
    and standard input at its end; returns (status, console text)."""
    master, slave = pty.openpty()
    process = subprocess.Popen([HELIXOR, *args], cwd=directory, stdin=subprocess.DEVNULL,
                               stdout=slave, stderr=slave)
    os.close(slave)
    chunks = []
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal closes when the program ends
            break
        if not chunk:
            break
        chunks.append(chunk)
    os.close(master)
    return process.wait(timeout=120), b"".join(chunks).decode("latin-1")


class BatchTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="helixor-batch-")
        shutil.copy(os.path.join(EXAMPLES, "tourer-four-variables", "INPUT"), self.dir)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_batch_console_is_the_reports_only(self):
        closing = "HELIXOR has finished this run."
        status, interactive = run_on_terminal(self.dir, [])
        self.assertEqual(status, 0)
        self.assertIn("\x1b[", interactive)
        self.assertIn("Press Enter to Continue.", interactive)
        self.assertIn(closing, interactive)

        status, batch = run_on_terminal(self.dir, ["--batch"])
        self.assertEqual(status, 0)
        self.assertNotIn("\x1b", batch)
        self.assertNotIn("Press Enter to Continue.", batch)
        self.assertNotIn(closing, batch)
        for section in (">>>> INITIAL DESIGN:", ">>>> OPTIMIZED DESIGN:", "PROPELLER DESIGN",
                        "BLADE AIRFOIL COORDINATES", "SYSTEM CONSTRAINT VALUES:", "PAYOFF=",
                        "The optimisation is finished.", "BLADE DRAWINGS WRITTEN"):
            self.assertIn(section, batch)
        # The reports are the same as the interactive run's, screen breaks aside.
        self.assertEqual(open(os.path.join(self.dir, "OUTPUT")).read().count("PROPELLER DESIGN"), 2)

    def test_batch_never_reads_the_keyboard(self):
        with open(os.path.join(self.dir, "INPUT"), "w") as f:
            f.write("MENUS\n")
        done = subprocess.run([HELIXOR, "--batch"], cwd=self.dir, input=b"1\n",
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        # "1" would run the design from the menu; batch never reads it.
        self.assertEqual(done.returncode, 2)
        self.assertNotIn(b"PROPELLER DESIGN", done.stdout)


if __name__ == "__main__":
    HELIXOR, EXAMPLES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
