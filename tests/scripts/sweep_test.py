#!/usr/bin/env python3
"""scripts/sweep.py: its INPUT editing and value lists, and a sweep over a
three-point grid checked against each point's RESULT.JSON.

    sweep_test.py HELIXOR SOURCE_DIR
"""

import csv
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HELIXOR = None
SOURCE = None


def load_sweep():
    spec = importlib.util.spec_from_file_location("sweep", os.path.join(SOURCE, "scripts", "sweep.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class SweepPartsTest(unittest.TestCase):
    def test_values(self):
        sweep = load_sweep()
        cases = [
            ("1.4,1.6,1.8", ["1.4", "1.6", "1.8"]),
            ("7500", ["7500"]),
            ("1:2:3", ["1", "1.5", "2"]),
            ("1.2:1.6:3", ["1.2", "1.4", "1.6"]),
            ("0:5000:1", ["0"]),
        ]
        for text, values in cases:
            self.assertEqual(sweep.parse_values(text), values, text)
        for bad in ("1,,2", "1:2", "1:2:0"):
            with self.assertRaises(ValueError, msg=bad):
                sweep.parse_values(bad)

    def test_settings_name_their_group(self):
        sweep = load_sweep()
        self.assertEqual(sweep.parse_setting("ADRAG=1,2"), ("DESVAR", "ADRAG", ["1", "2"]))
        self.assertEqual(sweep.parse_setting("IOPT=3"), ("CONTROL", "IOPT", ["3"]))
        self.assertEqual(sweep.parse_setting("TABLES.NEWTAB=5"), ("TABLES", "NEWTAB", ["5"]))
        with self.assertRaises(ValueError):
            sweep.parse_setting("NEWTAB=5")

    def test_settings_go_before_the_command_that_starts_the_run(self):
        sweep = load_sweep()
        point = [("DESVAR", "ADRAG", "1.4")]
        cases = [
            ("T\nDESVAR\nDIAM= 60.\nEOF\n", "T\nDESVAR\nDIAM= 60.\nDESVAR\nADRAG= 1.4\nEOF\n"),
            ("T\nDESVAR\nDIAM= 60.  ! then EOF\nRUN\n", "T\nDESVAR\nDIAM= 60.  ! then EOF\nDESVAR\nADRAG= 1.4\nRUN\n"),
            ("T\nDESVAR\nDIAM= 60.\n", "T\nDESVAR\nDIAM= 60.\nDESVAR\nADRAG= 1.4\nEOF\n"),
            ("EOF TITLE\n", "EOF TITLE\nDESVAR\nADRAG= 1.4\nEOF\n"),
        ]
        for base, expected in cases:
            self.assertEqual(sweep.input_for_point(base, point), expected, base)

    def test_lookup(self):
        sweep = load_sweep()
        result = {"outcome": "optimised",
                  "final_design": {"geometry": {"diameter_in": 60.0}, "performance": {"velocity_mph": 150.0},
                                   "constraints": [{"g": 1.0}, {"g": 2.0}]}}
        self.assertEqual(sweep.lookup(result, "diameter_in"), 60.0)
        self.assertEqual(sweep.lookup(result, "velocity_mph"), 150.0)
        self.assertEqual(sweep.lookup(result, "outcome"), "optimised")
        self.assertEqual(sweep.lookup(result, "final_design.constraints.1.g"), 2.0)
        self.assertIsNone(sweep.lookup(result, "final_design.constraints.5.g"))
        self.assertIsNone(sweep.lookup({"final_design": None}, "velocity_mph"))

    def test_lookup_of_renamed_keys(self):
        # The old names find the keys they became, by path and bare; the
        # design's own blocks come before the check's.
        sweep = load_sweep()
        result = {"timestamp": "2026-12-20T14:05:00+00:00",
                  "final_design": {
                      "geometry": {"power_coefficient": 0.03},
                      "blade_element_check": {"power_coefficient": 0.04, "hp_absorbed": 101.9,
                                              "static_stalled_fraction": 0.99},
                      "blade_element_stations": {"design_point": [{"lift_coefficient": 0.5}]},
                      "takeoff": {"ground_roll_ft": 812.0}}}
        cases = [
            ("final_design.blade_element_check.cp", 0.04),
            ("final_design.blade_element_check.power_coefficient", 0.04),
            ("final_design.blade_element_stations.design_point.0.cl", 0.5),
            ("power_coefficient", 0.03),
            ("cp", 0.03),
            ("power_hp", 101.9),
            ("hp_absorbed", 101.9),
            ("stalled_fraction_static", 0.99),
            ("ground_roll_ft", 812.0),
            ("timestamp", "2026-12-20T14:05:00+00:00"),
            ("no_such_key", None),
        ]
        for key, expected in cases:
            self.assertEqual(sweep.lookup(result, key), expected, key)


class SweepRunTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="helixor-sweep-test-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def sweep(self, *args, env=None):
        return subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "sweep.py"),
                               os.path.join(SOURCE, "examples", "pitch-for-mpg", "INPUT"),
                               "--helixor", HELIXOR, *args],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=300, env=env)

    def test_three_point_grid(self):
        keep = os.path.join(self.dir, "points")
        done = self.sweep("--set", "ADRAG=1.2:1.6:3", "--show", "outcome,velocity_mph,pitch_in,cafe_score",
                          "-j", "3", "--keep", keep)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertEqual(lines[0].split(), ["ADRAG", "outcome", "velocity_mph", "pitch_in", "cafe_score"])
        rows = [line.split() for line in lines[2:]]
        self.assertEqual([r[0] for r in rows], ["1.2", "1.4", "1.6"])
        velocities = []
        for i, row in enumerate(rows):
            point = os.path.join(keep, "point-%03d" % (i + 1))
            with open(os.path.join(point, "INPUT")) as f:
                self.assertIn("ADRAG= %s\nEOF" % row[0], f.read())
            with open(os.path.join(point, "RESULT.JSON")) as f:
                result = json.load(f)
            self.assertEqual(result["inputs"]["ADRAG"], float(row[0]))
            final = result["final_design"]
            expected = [result["outcome"], "%.6g" % final["performance"]["velocity_mph"],
                        "%.6g" % final["geometry"]["pitch_in"], "%.6g" % final["performance"]["cafe_score"]]
            self.assertEqual(row[1:], expected)
            velocities.append(final["performance"]["velocity_mph"])
        # More drag on the same engine and propeller limits: slower.
        self.assertGreater(velocities[0], velocities[1])
        self.assertGreater(velocities[1], velocities[2])

    def test_points_are_as_separate_runs(self):
        # Each point's files and status as a run of its own in a copy of the
        # point's directory; a point with input errors among them.
        keep = os.path.join(self.dir, "points")
        done = self.sweep("--set", "ADRAG=1.3,-1,1.5", "--set", "ALT=0,8000", "--show", "outcome",
                          "-j", "4", "--keep", keep)
        self.assertEqual(done.returncode, 1)
        clock = re.compile(r'^( @ \d\d/\d\d/\d\d .*|ELAPSED TIME=.*|\s*"(date|time|timestamp|elapsed_s)": .*'
                           r'|\s*/CreationDate .*)$', re.M)
        points = sorted(os.listdir(keep))
        self.assertEqual(len(points), 6)
        for name in points:
            point = os.path.join(keep, name)
            alone = os.path.join(self.dir, "alone-" + name)
            os.makedirs(alone)
            shutil.copy(os.path.join(point, "INPUT"), alone)
            status = subprocess.run([HELIXOR, "--batch", alone], stdin=subprocess.DEVNULL,
                                    capture_output=True, timeout=120).returncode
            with open(os.path.join(point, "RESULT.JSON")) as f:
                self.assertEqual(json.load(f)["exit_status"], status, name)
            with open(os.path.join(point, "console.txt"), "rb") as f:
                self.assertIn(b"ADRAG", f.read())
            for file in sorted(os.listdir(alone)):
                with open(os.path.join(alone, file), "rb") as f:
                    expected = clock.sub("", f.read().decode("latin-1"))
                with open(os.path.join(point, file), "rb") as f:
                    self.assertEqual(clock.sub("", f.read().decode("latin-1")), expected, name + "/" + file)

    def test_batch_output_is_split_by_directory(self):
        sweep = load_sweep()
        text = ("==> /p/1 <==\nA\n==> status <==\n==> /q <==\nB\n==> /p/2 <==\nC\n"
                "==> status <==\n0 /p/1\n2 /p/2\nnot run /p/3\n")
        consoles, statuses = sweep.split_batch_output(text, ["/p/1", "/p/2", "/p/3"])
        self.assertEqual(consoles, {"/p/1": "A\n==> status <==\n==> /q <==\nB\n", "/p/2": "C\n"})
        self.assertEqual(statuses, {"/p/1": 0, "/p/2": 2, "/p/3": None})

    def test_scratch_directories_are_removed(self):
        env = dict(os.environ, TMPDIR=self.dir)
        done = self.sweep("--set", "ADRAG=1.4", "--set", "ALT=0,5000", env=env)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(len(done.stdout.splitlines()), 2 + 2)
        self.assertEqual(os.listdir(self.dir), [])

    def test_whole_tables_and_csv(self):
        # Two engines over the example's RPMTAB: at the design's 3200 rpm the
        # power available scales with the table's value there, 55 and 60 hp.
        table = os.path.join(self.dir, "table.csv")
        done = self.sweep("--set", "HPTAB=35 46 55 60,38 50 60 66", "--show",
                          "hp_available,inputs.HPTAB", "--csv", table)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertEqual(lines[0].split(), ["HPTAB", "hp_available", "inputs.HPTAB"])
        with open(table) as f:
            rows = list(csv.reader(f))
        self.assertEqual(rows[0], ["HPTAB", "hp_available", "inputs.HPTAB"])
        self.assertEqual([r[0] for r in rows[1:]], ["35 46 55 60", "38 50 60 66"])
        self.assertEqual([json.loads(r[2]) for r in rows[1:]], [[35, 46, 55, 60], [38, 50, 60, 66]])
        power = [float(r[1]) for r in rows[1:]]
        self.assertAlmostEqual(power[1] / power[0], 60.0 / 55.0, places=12)
        # The CSV holds the figures at full precision; the table rounds them.
        self.assertIn("%.6g" % power[0], lines[2])
        self.assertNotIn(repr(power[0]), lines[2])

    def test_failed_points_are_named(self):
        done = self.sweep("--set", "ADRAG=1.4,-1")
        self.assertEqual(done.returncode, 1)
        self.assertIn("point 2 (ADRAG=-1): exit status 2, input_errors", done.stderr)
        self.assertNotIn("point 1", done.stderr)

    def test_bad_setting_is_refused(self):
        done = self.sweep("--set", "NOSUCH=1")
        self.assertEqual(done.returncode, 2)
        self.assertIn("NOSUCH is not one of the program's inputs", done.stderr)


if __name__ == "__main__":
    HELIXOR, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
