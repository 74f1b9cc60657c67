#!/usr/bin/env python3
"""The program needs no drawing library: it links none, gives its version
and runs a design without drawings with no module beside it; a run that
draws without the module writes everything else and says why the PDF is
missing; with the module its PDFs are those the test build draws.

    drawing_module_test.py HELIXOR EXAMPLES_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HELIXOR = None
EXAMPLES = None

LEAN = "\nNOPERF= .T.\nNOCHECK= .T.\n"


class DrawingModuleTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="helixor-module-")
        # The program alone, without the module beside it.
        self.alone = os.path.join(self.dir, "helixor")
        shutil.copy(HELIXOR, self.alone)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def design(self, name, example, lean=False):
        d = os.path.join(self.dir, name)
        os.makedirs(d)
        with open(os.path.join(EXAMPLES, example, "INPUT")) as f:
            text = f.read()
        if lean:
            text = text.replace("\nCONTROL\n", "\nCONTROL" + LEAN, 1)
        with open(os.path.join(d, "INPUT"), "w") as f:
            f.write(text)
        return d

    def test_no_drawing_library_is_linked(self):
        needed = subprocess.run(["readelf", "-d", HELIXOR], capture_output=True, text=True).stdout
        self.assertIn("libc.so", needed)
        for library in ("cairo", "fontconfig", "freetype", "pixman", "png"):
            self.assertNotIn(library, needed)
        self.assertTrue(os.path.exists(os.path.join(os.path.dirname(HELIXOR), "helixor-drawings.so")))

    def test_runs_without_drawings_need_no_module(self):
        version = subprocess.run([self.alone, "--version"], capture_output=True, text=True)
        self.assertEqual(version.returncode, 0)
        self.assertTrue(version.stdout.startswith("helixor "))
        lean = self.design("lean", "pitch-for-mpg", lean=True)
        done = subprocess.run([self.alone, "--batch", lean], stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertNotIn("DRAWING MODULE", done.stdout)
        self.assertEqual(sorted(os.listdir(lean)), ["HELIXOR.LOCK", "INPUT", "OUTPUT", "RESULT.JSON"])

    def test_missing_module_loses_only_the_pdfs(self):
        with_module = self.design("with", "tourer-four-variables")
        without = self.design("without", "tourer-four-variables")
        full = subprocess.run([HELIXOR, "--batch", with_module], stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60)
        done = subprocess.run([self.alone, "--batch", without], stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(full.returncode, 0)
        self.assertEqual(done.returncode, full.returncode)
        pdfs = {"BLADE.PDF", "PERFORMANCE.PDF"}
        self.assertTrue(pdfs <= set(os.listdir(with_module)))
        self.assertEqual(set(os.listdir(without)), set(os.listdir(with_module)) - pdfs)
        module = os.path.join(self.dir, "helixor-drawings.so")
        for pdf in sorted(pdfs):
            self.assertIn("*** %s NOT WRITTEN: CANNOT LOAD THE DRAWING MODULE %s ("
                          % (os.path.join(without, pdf), module), done.stdout)


if __name__ == "__main__":
    HELIXOR, EXAMPLES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
