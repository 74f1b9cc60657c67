#!/usr/bin/env python3
"""helixor --batch DIR DIR...: every directory run in one process gives the
files and the exit status that a run of its own gives it, one at a time and
on threads; a directory named twice runs once; an interrupt ends the runs
in progress with 130 and leaves the rest unrun.

    many_directories_test.py HELIXOR EXAMPLES_DIR
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HELIXOR = None
EXAMPLES = None

# The lines that differ between any two runs: the clock and the date.
CLOCK = re.compile(rb'^( @ \d\d/\d\d/\d\d .*|ELAPSED TIME=.*|\s*"(date|time|timestamp|elapsed_s)": .*'
                   rb'|\s*/CreationDate .*)$', re.M)

BAD_INPUT = "BAD DIAMETER\nDESVAR\nDIAM= -5.\nEOF\n"


def files_of(directory):
    """Every file of the directory, the clock's lines blanked out."""
    found = {}
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                found[name] = CLOCK.sub(b"", f.read())
    return found


def make_directories(root, kinds):
    """One directory per kind: an example's name, "bad" (input errors) or
    "unwritable" (OUTPUT cannot be created: it is a directory)."""
    made = []
    for i, kind in enumerate(kinds):
        d = os.path.join(root, "d%02d-%s" % (i, kind))
        os.makedirs(d)
        if kind == "bad":
            with open(os.path.join(d, "INPUT"), "w") as f:
                f.write(BAD_INPUT)
        elif kind == "unwritable":
            shutil.copy(os.path.join(EXAMPLES, "pitch-for-mpg", "INPUT"), d)
            os.makedirs(os.path.join(d, "OUTPUT"))
        else:
            shutil.copy(os.path.join(EXAMPLES, kind, "INPUT"), d)
        made.append(d)
    return made


def summary(stdout):
    """The closing summary: directory -> exit status (None: not run)."""
    text = stdout.decode("latin-1")
    self_lines = text[text.rindex("==> status <==\n"):].splitlines()[1:]
    statuses = {}
    for line in self_lines:
        if line.startswith("not run "):
            statuses[line[len("not run "):]] = None
        else:
            status, directory = line.split(" ", 1)
            statuses[directory] = int(status)
    return statuses


class ManyDirectoriesTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="helixor-many-")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def test_one_process_gives_what_separate_runs_give(self):
        kinds = ["pitch-for-mpg", "bad", "tourer-four-variables", "unwritable", "default-analysis",
                 "cafe-three-variables"]
        for jobs in ("1", "4"):
            with self.subTest(jobs=jobs):
                alone = make_directories(os.path.join(self.root, "alone-" + jobs), kinds)
                together = make_directories(os.path.join(self.root, "together-" + jobs), kinds)
                expected = {}
                consoles = {}
                for d in alone:
                    done = subprocess.run([HELIXOR, "--batch", d], stdin=subprocess.DEVNULL,
                                          capture_output=True, timeout=120)
                    expected[os.path.basename(d)] = done.returncode
                    consoles[os.path.basename(d)] = CLOCK.sub(b"", done.stdout).replace(
                        d.encode(), b"DIR")
                # The first directory is named again, through another path.
                again = os.path.join(together[0], "..", os.path.basename(together[0])) + "/"
                done = subprocess.run([HELIXOR, "--batch", "-j", jobs, *together, again],
                                      stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
                statuses = summary(done.stdout)
                self.assertEqual({os.path.basename(d): s for d, s in statuses.items()}, expected)
                self.assertEqual(sorted(expected.values()), [0, 0, 0, 0, 1, 2])
                self.assertEqual(done.returncode, 2)
                # Each console once, whole, under its header, as the run alone shows it.
                for d in together:
                    header = ("==> %s <==\n" % d).encode()
                    self.assertEqual(done.stdout.count(header), 1)
                    start = done.stdout.index(header) + len(header)
                    console = done.stdout[start:done.stdout.index(b"==> ", start)]
                    self.assertEqual(CLOCK.sub(b"", console).replace(d.encode(), b"DIR"),
                                     consoles[os.path.basename(d)], d)
                self.assertNotIn(again.encode(), done.stdout)
                for a, t in zip(alone, together):
                    self.assertEqual(files_of(a), files_of(t), os.path.basename(a))
                    self.assertIn("RESULT.JSON", files_of(t))

    def test_interrupt_leaves_the_unstarted_unrun(self):
        dirs = make_directories(self.root, ["tourer-four-variables"] * 60)
        process = subprocess.Popen([HELIXOR, "--batch", "-j", "2", *dirs], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        time.sleep(0.5)
        process.send_signal(signal.SIGINT)
        stdout, _ = process.communicate(timeout=120)
        self.assertEqual(process.returncode, 130)
        statuses = summary(stdout)
        self.assertEqual(len(statuses), 60)
        self.assertTrue(set(statuses.values()) <= {0, 130, None}, statuses)
        self.assertIn(None, statuses.values())
        for d, status in statuses.items():
            with self.subTest(directory=d):
                if status is None:
                    self.assertEqual(os.listdir(d), ["INPUT"])
                else:
                    with open(os.path.join(d, "OUTPUT")) as f:
                        self.assertIn("ELAPSED TIME=", f.read())

    def test_several_directories_need_batch(self):
        dirs = make_directories(self.root, ["pitch-for-mpg", "pitch-for-mpg"])
        done = subprocess.run([HELIXOR, *dirs], stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertIn(b"only with --batch", done.stderr)
        for d in dirs:
            self.assertEqual(os.listdir(d), ["INPUT"])


if __name__ == "__main__":
    HELIXOR, EXAMPLES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
