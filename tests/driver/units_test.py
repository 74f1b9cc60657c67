#!/usr/bin/env python3
"""Whole runs about units: the slips of units the program catches (an input
error or a note in RESULT.JSON naming the input), the same inputs in their
right units without any, and the bundled examples without any.

    units_test.py HELIXOR EXAMPLES_DIR
"""

import json
import math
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


# The size of one US unit in the SI unit of each dimensional input, for
# the SI defaults (altitudes in ft, speeds in km/h, the propeller in mm) and
# for the other choices.
IN_MM = 25.4
FT_M = 0.3048
LB_KG = 0.45359237
LBF_N = LB_KG * 9.80665
HP_KW = 745.69987158227022 / 1000.0
QUANTITIES = {
    "ADRAG": "area", "ALT": "altitude", "DIAM": "propeller", "PITCH": "propeller",
    "ALTCRT": "altitude", "VELREF": "speed", "ALTS": "altitude", "WEIGHT": "mass",
    "SPAN": "length", "VSTALL": "speed", "DIAMLO": "propeller", "DIAMHI": "propeller",
    "PITCHLO": "propeller", "PITCHHI": "propeller", "THRRQD": "force", "HPRRQD": "power",
    "TODMAX": "length", "ROCMIN": "climb", "HPTAB": "power", "SFCTAB": "sfc",
    "VELTAB": "speed", "CHORD": "propeller", "HUBDIAM": "propeller", "HUBTHK": "propeller",
    "BORE": "propeller", "BOLTCIR": "propeller", "BOLTDIA": "propeller",
    "LAMTHK": "propeller", "WOODRHO": "density", "WOODMOR": "stress", "WOODCMP": "stress",
}


def factors(altitude="FT", speed="KMH", propeller="MM"):
    return {
        "area": FT_M * FT_M, "length": FT_M, "mass": LB_KG, "force": LBF_N, "power": HP_KW,
        "climb": FT_M / 60.0, "sfc": 1000.0 * LB_KG / HP_KW,
        "density": LB_KG / (FT_M * FT_M * FT_M), "stress": LBF_N / (IN_MM * IN_MM),
        "altitude": FT_M if altitude == "M" else 1.0,
        "speed": 1.609344 / 1.852 if speed == "KT" else 1.609344,
        "propeller": IN_MM if propeller == "MM" else 1.0,
    }


def records(words):
    """Words as records within the record length, each continuation record
    beginning with a blank."""
    lines = [""]
    for word in words:
        if len(lines[-1]) + 1 + len(word) > 72:
            lines.append("")
        lines[-1] += " " + word if lines[-1] or len(lines) > 1 else word
    return lines


def to_si(text, altitude="FT", speed="KMH", propeller="MM"):
    """The INPUT text in two forms that the program reads into the same
    bits: in US units, each dimensional value moved to the nearest figure
    that converts exactly (y / factor, y the SI figure), and in SI units
    with the unit words after CONTROL."""
    f = factors(altitude, speed, propeller)
    lines = text.split("\n")
    us_lines, si_lines = [lines[0]], [lines[0]]
    for line in lines[1:]:
        body = line.partition("!")[0]
        us_words, si_words = [], []
        name = None
        for word in body.replace("=", "= ").split():
            if word.endswith("="):
                name = word[:-1]
                us_words.append(word)
                si_words.append(word)
            elif name in QUANTITIES:
                factor = f[QUANTITIES[name]]
                y = float(word) * factor
                us_words.append(repr(y / factor))
                si_words.append(repr(y))
            else:
                us_words.append(word)
                si_words.append(word)
        us_lines.extend(records(us_words))
        si_lines.extend(records(si_words))
        if body.strip() == "CONTROL":
            si_lines.append('UNITS= "SI" ALTUNIT= "%s" VELUNIT= "%s" PROPUNIT= "%s"'
                            % (altitude, speed, propeller))
    return "\n".join(us_lines), "\n".join(si_lines)


def figures(block, path=""):
    """The numbers of a block of RESULT.JSON by their path."""
    if isinstance(block, dict):
        for key, value in block.items():
            yield from figures(value, path + "/" + key)
    elif isinstance(block, list):
        for i, value in enumerate(block):
            yield from figures(value, path + "/" + str(i))
    elif isinstance(block, (int, float)) and not isinstance(block, bool):
        yield path, block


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

    def test_each_example_in_si_finds_the_same_design(self):
        choices = [("FT", "KMH", "MM"), ("M", "KT", "IN")]
        for name in sorted(os.listdir(EXAMPLES)):
            path = os.path.join(EXAMPLES, name, "INPUT")
            if not os.path.isfile(path):
                continue
            with open(path) as f:
                text = f.read()
            if "UNITS=" in text:
                continue  # already in SI units
            for altitude, speed, propeller in choices:
                with self.subTest(name, units=(altitude, speed, propeller)):
                    us_text, si_text = to_si(text, altitude, speed, propeller)
                    status, us = run(self.dir, us_text)
                    self.assertEqual(status, 0, name)
                    self.assertEqual(us["units"], {"system": "US", "altitude": "ft",
                                                   "speed": "mph", "propeller": "in"})
                    status, si = run(self.dir, si_text)
                    self.assertEqual(status, 0, name)
                    self.assertEqual(si["units"]["system"], "SI")
                    self.assertEqual(list(si.keys())[3], "units")
                    for block in ("initial_design", "final_design", "optimiser", "performance",
                                  "takeoff"):
                        if us.get(block) is None:
                            continue
                        a = dict(figures(us[block], block))
                        b = dict(figures(si[block], block))
                        self.assertEqual(a.keys(), b.keys())
                        for key, value in a.items():
                            self.assertLessEqual(
                                abs(value - b[key]), 1e-12 * max(abs(value), abs(b[key])),
                                "%s %s: US %r, SI %r" % (name, key, value, b[key]))

    def test_an_si_run_shows_each_input_given_beside_its_us_value(self):
        heading = " THE INPUTS IN SI UNITS AND AS THEY ARE USED, IN US UNITS:"
        with open(os.path.join(EXAMPLES, "rotax-trainer-si", "INPUT")) as f:
            status, result = run(self.dir, f.read())
        self.assertEqual(status, 0)
        with open(os.path.join(self.dir, "OUTPUT")) as f:
            output = f.read().split("\n")
        at = output.index(heading)
        shown = output[at + 1:at + 25]
        for line in [" DIAM       =  1730.00     mm    =  68.1102     in",
                     " WEIGHT     =  600.000     kg    =  1322.77     lb",
                     " HPTAB(7)   =  73.5000     kW    =  98.5651     hp",
                     " SFCTAB(1)  =  310.000     g/kWh = 0.509636     lb/hp/h"]:
            self.assertIn(line, shown)
        # Inputs left at their defaults (the limits but DIAMHI) are not shown.
        self.assertFalse(any(line.startswith(" DIAMLO") for line in shown))
        status, result = run(self.dir, default_aircraft())
        with open(os.path.join(self.dir, "OUTPUT")) as f:
            self.assertNotIn(heading, f.read())

    def test_a_word_that_names_no_unit_is_an_input_error(self):
        for word, value in [("UNITS", "METRIC"), ("ALTUNIT", "KM"), ("VELUNIT", "MPH"),
                            ("PROPUNIT", "CM")]:
            with self.subTest(word):
                status, result = run(self.dir, default_aircraft(
                    control='%s= "%s"' % (word, value)))
                self.assertEqual(status, 2)
                self.assertEqual(result["input_errors"], 1)
                with open(os.path.join(self.dir, "OUTPUT")) as f:
                    self.assertIn('%-7s= "%s" NAMES NO UNIT' % (word, value), f.read())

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
