#!/usr/bin/env python3
"""Whole runs about units: the slips of units the program catches (an input
error or a note in RESULT.JSON naming the input), the same inputs in their
right units without any, and the bundled examples without any.

    units_test.py HELIXOR EXAMPLES_DIR
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HELIXOR = None
EXAMPLES = None

# Every note on a slip of units ends by saying in which unit the input is
# read; no other note says so.
UNIT_NOTE_MARK = " is read in "


def run(directory, text):
    """Runs INPUT text in directory; returns the exit status and RESULT.JSON."""
    with open(os.path.join(directory, "INPUT"), "w") as f:
        f.write(text)
    done = subprocess.run([HELIXOR, "--batch", directory], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    with open(os.path.join(directory, "RESULT.JSON")) as f:
        return done.returncode, json.load(f)


def unit_notes(result):
    return [n for n in result["notes"] if UNIT_NOTE_MARK in n["text"]]


def default_aircraft(desvar="", control="", tables=""):
    return ("DEFAULT AIRCRAFT\nCONTROL\nNPAYOFF= 1 " + control + "\nDESVAR\nRPMREF= 2600. " +
            desvar + "\nTABLES\n" + tables + "\nEOF\n")


class UnitsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="helixor_units_")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_each_slip_gives_its_note_and_the_right_units_none(self):
        # (what, INPUT with the slip, the subject and a part of its note,
        #  the same INPUT in the right units)
        cases = [
            ("SFCTAB in kg/kWh", default_aircraft(tables="SFCTAB= 8*0.27"),
             "SFCTAB", "kg/kWh, this value is 0.4439 lb/hp/h",
             default_aircraft(tables="SFCTAB= 8*0.4439")),
            ("ADRAG in m^2", default_aircraft("ADRAG= 0.35"), "ADRAG", "it is 3.767 sq ft",
             default_aircraft("ADRAG= 3.767")),
            ("ALT above 18,000 ft without TURBO", default_aircraft("ALT= 20000."), "ALT",
             "(6096 m)", default_aircraft("ALT= 20000. ALTCRT= 20000.", "TURBO=.T.")),
            ("ALTS above 18,000 ft without TURBO", default_aircraft("ALTS= 19000."), "ALTS",
             "(5791 m)", default_aircraft("ALTS= 19000. ALTCRT= 20000.", "TURBO=.T.")),
            ("TURBO without ALTCRT", default_aircraft(control="TURBO=.T."), "ALTCRT",
             "TURBO=.T. with ALTCRT= 0",
             default_aircraft("ALTCRT= 16000.", "TURBO=.T.")),
            ("WEIGHT in kg", default_aircraft("WEIGHT= 380. SPAN= 30."), "WEIGHT",
             "in kg, it is 837.8 lb", default_aircraft("WEIGHT= 837.8 SPAN= 30.")),
            ("WEIGHT in newtons", default_aircraft("WEIGHT= 6000. SPAN= 30."), "WEIGHT",
             "in newtons, it is 1349 lb", default_aircraft("WEIGHT= 1349. SPAN= 30.")),
        ]
        for what, wrong, subject, part, right in cases:
            with self.subTest(what):
                status, result = run(self.dir, wrong)
                self.assertEqual(status, 0, what)
                notes = unit_notes(result)
                self.assertIn(subject, [n["subject"] for n in notes], what)
                note = [n for n in notes if n["subject"] == subject][0]
                self.assertEqual(note["kind"], "note")
                self.assertIn(part, note["text"])
                with open(os.path.join(self.dir, "OUTPUT")) as f:
                    self.assertIn(" *** NOTE: " + note["text"][:40], f.read())
                status, result = run(self.dir, right)
                self.assertEqual(status, 0, what)
                self.assertEqual(unit_notes(result), [], what)

    def test_a_fuel_table_in_grams_is_an_input_error(self):
        status, result = run(self.dir, default_aircraft(tables="SFCTAB= 8*285."))
        self.assertEqual(status, 2)
        self.assertEqual(result["outcome"], "input_errors")
        self.assertEqual(result["input_errors"], 1)
        with open(os.path.join(self.dir, "OUTPUT")) as f:
            output = f.read()
        self.assertIn("SFCTAB( 1)=  285.000     OUTSIDE ITS RANGE: 0.2 TO 1.5 LB/HP/H "
                      "(G/KWH IS ABOUT 600 TIMES LARGER)", output)

    def test_no_example_trips_a_check_of_units(self):
        names = sorted(os.listdir(EXAMPLES))
        self.assertGreater(len(names), 0)
        for name in names:
            path = os.path.join(EXAMPLES, name, "INPUT")
            if not os.path.isfile(path):
                continue
            with self.subTest(name):
                with open(path) as f:
                    status, result = run(self.dir, f.read())
                self.assertEqual(status, 0, name)
                self.assertEqual(unit_notes(result), [], name)


if __name__ == "__main__":
    HELIXOR = sys.argv[1]
    EXAMPLES = sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
