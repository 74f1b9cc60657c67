#!/usr/bin/env python3
"""RESULT.JSON of whole runs, parsed back with the json module and checked
against the figures the same run printed on OUTPUT and the console. (No
INPUT reaches a stop of the run any more; result_file_test.cc records one.)

    result_file_test.py HELIXOR EXAMPLES_DIR
"""

import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HELIXOR = None
EXAMPLES = None

# The report's labels and the keys of RESULT.JSON that hold their figures.
GEOMETRY = {
    "NUMBER OF BLADES": "blades",
    "DIAMETER, INCHES": "diameter_in",
    "PITCH, INCHES": "pitch_in",
    "BLADE ACTIVITY FACTOR": "blade_activity_factor",
    "TOTAL ACTIVITY FACTOR": "total_activity_factor",
    "ADVANCE RATIO, J": "advance_ratio",
    "PITCH ANGLE DEG @75%R": "pitch_angle_75_deg",
    "BLADE ALPHA DEG @75%R": "blade_alpha_75_deg",
    "THRUST COEF, CT": "thrust_coefficient",
    "POWER COEF, CP": "power_coefficient",
    "EFFICIENCY, ETA": "efficiency",
    "COMPRESS LOSS FACTOR": "compressibility_loss_factor",
    "EQUIVALENT CNST CHORD": "equivalent_constant_chord_in",
    "SPEED OF SOUND, FPS": "speed_of_sound_fps",
    "TIP SPEED, FPS": "tip_speed_fps",
    "TIP MACH NUMBER": "tip_mach_number",
}
PERFORMANCE = {
    "VELOCITY, MPH": "velocity_mph",
    "ALTITUDE, FEET": "altitude_ft",
    "DENSITY, SLUGS": "density_slug_per_ft3",
    "THRUST, POUNDS": "thrust_lb",
    "DRAG, POUNDS": "drag_lb",
    "THRUST HP": "thrust_hp",
    "HP REQUIRED": "hp_required",
    "HP AVAILABLE": "hp_available",
    "PROPELLER RPM": "propeller_rpm",
    "ENGINE RPM": "engine_rpm",
    "REDUCT FACTOR": "reduction_factor",
    "SFC, LB/HP/HR": "sfc_lb_per_hp_h",
    "MILES/GALLON": "miles_per_gallon",
    "FUEL FLOW, PPH": "fuel_flow_lb_per_h",
    "FUEL FLOW, GPH": "fuel_flow_gal_per_h",
    "CAFE SCORE": "cafe_score",
}
STATION_KEYS = ["fraction_of_radius", "shape_factor", "radius_in", "chord_in", "chord_angle_deg"]


def run(directory, input_text=None, args=("--batch",), keyboard=""):
    if input_text is not None:
        with open(os.path.join(directory, "INPUT"), "w") as f:
            f.write(input_text)
    done = subprocess.run([HELIXOR, *args], cwd=directory, input=keyboard.encode(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    return done.returncode, done.stdout.decode("latin-1")


def read(directory, name):
    with open(os.path.join(directory, name), encoding="latin-1") as f:
        return f.read()


def result(directory):
    with open(os.path.join(directory, "RESULT.JSON")) as f:
        return json.load(f)


def agrees(value, printed, digits):
    """True when value, printed with the given significant digits, reads as printed."""
    printed = printed.strip()
    if set(printed) == {"*"}:
        return True  # the field overflowed: nothing to compare
    shown = float(printed)
    if shown == 0.0:
        return abs(value) < 0.5 * 10.0 ** (-digits)
    unit = 10.0 ** (math.floor(math.log10(abs(shown))) - (digits - 1))
    return abs(value - shown) <= 0.5 * unit * 1.000001


def design_block(lines, start):
    """The PROPELLER DESIGN / PERFORMANCE figures after line start: {label: text}."""
    i = next(k for k in range(start, len(lines)) if lines[k].lstrip().startswith("PROPELLER DESIGN"))
    figures = {}
    for line in lines[i + 1:i + 19]:
        if "=" not in line:
            continue
        left, middle, right = line.split("=")
        value, right_label = middle.strip().split(None, 1)
        figures[left.strip()] = value
        figures[right_label.strip()] = right.strip()
    return figures, i


def rows_after(lines, start, heading):
    """The non-empty lines after the first line at or after start that holds
    heading (and the empty line after it), up to the next empty line."""
    i = next(k for k in range(start, len(lines)) if heading in lines[k])
    i += 1
    while i < len(lines) and not lines[i].strip():
        i += 1
    rows = []
    while i < len(lines) and lines[i].strip():
        rows.append(lines[i])
        i += 1
    return rows, i


def station_rows(lines, start):
    """The rows of the station table: five numbers each."""
    rows, _ = rows_after(lines, start, "OF RADIUS        ON ECC")
    table = []
    for row in rows:
        fields = row.split()
        if len(fields) != 5 or not all(re.fullmatch(r"-?[0-9.]+(E[-+][0-9]+)?", f) for f in fields):
            break
        table.append(fields)
    return table


def constraint_rows(lines, start):
    rows, _ = rows_after(lines, start, "NAME  TYPE     ACTIVE       INACTIVE")
    parsed = []
    for row in rows:
        name, kind, value = row.split()
        # The ACTIVE column ends before the INACTIVE one begins.
        active = row.index(value) + len(value) < row.index(kind) + len(kind) + 16
        parsed.append((name, int(kind), value, active))
    return parsed


def payoff_line(lines, start):
    line = next(l for l in lines[start:] if l.lstrip().startswith("PAYOFF="))
    m = re.search(r"PAYOFF=(.{10}).*NRUN=\s*(\d+)\s+NC=\s*(\d+)\s+NEC=\s*(\d+)", line)
    return m.group(1), int(m.group(2)), int(m.group(3)), int(m.group(4))


class ResultFileTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="helixor-result-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def example(self, name):
        with open(os.path.join(EXAMPLES, name, "INPUT")) as f:
            return f.read()

    # ---- checks shared by the designs ----------------------------------

    def check_design_against_text(self, design, lines, start, what):
        figures, at = design_block(lines, start)
        keys = {**GEOMETRY, **PERFORMANCE}
        self.assertEqual(set(figures), set(keys), what)
        for block, table in (("geometry", GEOMETRY), ("performance", PERFORMANCE)):
            self.assertEqual(set(design[block]), set(table.values()), what)
            for label, key in table.items():
                self.assertTrue(agrees(design[block][key], figures[label], 6),
                                "%s %s: %r printed %s" % (what, key, design[block][key], figures[label]))
        rows = station_rows(lines, at)
        self.assertEqual(len(rows), len(design["stations"]), what)
        for row, station in zip(rows, design["stations"]):
            for text, key in zip(row, STATION_KEYS):
                self.assertTrue(agrees(station[key], text, 4), "%s %s %r %s" % (what, key, station[key], text))
        return at

    def check_constraints_against_text(self, design, lines, start, what):
        rows = constraint_rows(lines, start)
        self.assertEqual(len(rows), len(design["constraints"]), what)
        for (name, kind, value, active), c in zip(rows, design["constraints"]):
            self.assertEqual((c["name"], c["type"], c["active"]), (name, kind, active), what)
            self.assertTrue(agrees(c["g"], value, 4), "%s %s %r %s" % (what, name, c["g"], value))
        value, nrun, nc, nec = payoff_line(lines, start)
        payoff = design["payoff"]
        self.assertTrue(agrees(payoff["value"], value, 4), what)
        self.assertEqual((payoff["model_evaluations"], payoff["constraints"], payoff["equality_constraints"]),
                         (nrun, nc, nec), what)

    def check_physics(self, design, what):
        """Relations the figures obey whatever the design: independent
        recomputations from the record's own figures."""
        g, p = design["geometry"], design["performance"]
        close = lambda a, b, rel: self.assertAlmostEqual(a / b, 1.0, delta=rel, msg=what)
        # Level flight: the propeller's thrust balances the drag.
        close(p["thrust_lb"], p["drag_lb"], 1e-5)
        # Advance ratio J = V / (n D), V in ft/s, n in rev/s, D in ft.
        v_fps = p["velocity_mph"] * 5280.0 / 3600.0
        n = p["propeller_rpm"] / 60.0
        close(g["advance_ratio"], v_fps / (n * g["diameter_in"] / 12.0), 1e-9)
        # Fuel: flow = SFC x power, 6 lb per US gallon, miles per gallon.
        close(p["fuel_flow_lb_per_h"], p["sfc_lb_per_hp_h"] * p["hp_required"], 1e-12)
        close(p["fuel_flow_gal_per_h"], p["fuel_flow_lb_per_h"] / 6.0, 1e-12)
        close(p["miles_per_gallon"], p["velocity_mph"] / p["fuel_flow_gal_per_h"], 1e-12)
        close(p["cafe_score"], math.sqrt(p["miles_per_gallon"]) * p["velocity_mph"] ** 1.25, 1e-12)
        close(g["total_activity_factor"], g["blade_activity_factor"] * g["blades"], 1e-12)
        close(g["tip_mach_number"], g["tip_speed_fps"] / g["speed_of_sound_fps"], 1e-12)
        # Standard atmosphere: density at the altitude within a part in a thousand.
        sigma = (1.0 - 6.8756e-6 * p["altitude_ft"]) ** 4.2561
        close(p["density_slug_per_ft3"], 0.0023769 * sigma, 1e-3)
        # Momentum theory: no propeller beats the ideal actuator disk.
        area = math.pi * (g["diameter_in"] / 12.0) ** 2 / 4.0
        loading = p["thrust_lb"] / (0.5 * p["density_slug_per_ft3"] * v_fps ** 2 * area)
        self.assertLess(g["efficiency"], 2.0 / (1.0 + math.sqrt(1.0 + loading)), what)
        # The power row: the thousandth-relative margin of the power required.
        hpreq = next(c for c in design["constraints"] if c["name"] == "HPREQ")
        self.assertEqual((hpreq["value"], hpreq["limit"]), (p["hp_required"], p["hp_available"]))
        close(hpreq["g"], (p["hp_available"] - p["hp_required"]) / (0.001 * p["hp_available"]), 1e-9)

    # ---- the runs -------------------------------------------------------

    def test_converged_run(self):
        status, console = run(self.dir, self.example("tourer-four-variables"))
        self.assertEqual(status, 0)
        r = result(self.dir)
        self.assertEqual((r["format"], r["version"]), ("HELIXOR RESULT", 1))
        self.assertEqual((r["exit_status"], r["outcome"], r["input_errors"], r["messages"]),
                         (0, "optimised", 0, []))
        self.assertEqual(r["title"], "TWO-SEAT TOURER - ALL FOUR VARIABLES FOR CAFE SCORE")
        self.assertEqual(r["inputs"]["IOPT"], [1, 2, 3, 4])
        self.assertEqual(r["inputs"]["ADRAG"], 1.6)
        self.assertEqual(r["inputs"]["TDMAX"], 0.015)
        self.assertEqual(r["inputs"]["NB"], [])
        self.assertEqual(len(r["inputs"]["HPTAB"]), 8)
        self.assertEqual(r["optimiser"]["code"], 0)
        self.assertEqual(r["optimiser"]["meaning"], "converged")
        self.assertGreater(r["optimiser"]["iterations"], 0)

        out = read(self.dir, "OUTPUT").splitlines()
        initial_at = next(i for i, l in enumerate(out) if ">>>> INITIAL DESIGN:" in l)
        final_at = next(i for i, l in enumerate(out) if ">>>> OPTIMIZED DESIGN:" in l)
        initial, final = r["initial_design"], r["final_design"]
        self.assertLess(self.check_design_against_text(initial, out, initial_at, "initial"), final_at)
        self.check_design_against_text(final, out, final_at, "final")
        self.check_constraints_against_text(final, out, final_at, "final")
        # The initial design's constraint table is shown on the console only.
        con = console.splitlines()
        self.check_constraints_against_text(
            initial, con, next(i for i, l in enumerate(con) if ">>>> INITIAL DESIGN:" in l), "initial")
        _, nrun, _, _ = payoff_line(out, final_at)
        self.assertEqual(r["model_evaluations"], nrun)

        # The design-variable table, and the same figures in the report.
        rows, _ = rows_after(out, final_at, "VARIABLE   INITIALLY")
        self.assertEqual([row.split()[0] for row in rows], [v["name"] for v in final["design_variables"]])
        for row, v in zip(rows, final["design_variables"]):
            for text, key in zip(row.split()[1:5], ["initial", "optimised", "lower_limit", "upper_limit"]):
                self.assertTrue(agrees(v[key], text, 6), "%s %s" % (v["name"], key))
        self.assertEqual(initial["design_variables"], [])
        by_name = {v["name"]: v["optimised"] for v in final["design_variables"]}
        self.assertEqual(by_name["DIAM"], final["geometry"]["diameter_in"])
        self.assertEqual(by_name["PITCH"], final["geometry"]["pitch_in"])
        self.assertEqual(by_name["AFTOT"], final["geometry"]["total_activity_factor"])
        self.assertEqual(by_name["RPM"], final["performance"]["engine_rpm"])

        # Airfoil coordinates of every station of the final design only.
        self.assertNotIn("airfoil", initial["stations"][0])
        blocks = [i for i, l in enumerate(out) if "CLARK Y BLADE STATION =" in l]
        self.assertEqual(len(blocks), len(final["stations"]))
        for at, station in zip(blocks, final["stations"]):
            airfoil = station["airfoil"]
            # The station is printed with two decimals.
            self.assertLessEqual(abs(station["radius_in"] - float(out[at].split("=")[1])), 0.005 * 1.000001)
            for k, row in enumerate(out[at + 2:at + 15]):
                for text, key in zip(row.split(), ["x_in", "yu_in", "yl_in"]):
                    self.assertTrue(agrees(airfoil[key][k], text, 4), "%s %d" % (key, k))
            self.assertTrue(agrees(airfoil["leading_edge_radius_in"], out[at + 16].split()[-1], 4))
            self.assertTrue(agrees(airfoil["trailing_edge_thickness_in"], out[at + 17].split()[-1], 4))
            self.assertLessEqual(airfoil["thickness_in"], 0.015 * final["geometry"]["diameter_in"] * (1 + 1e-12))

        for design, what in ((initial, "initial"), (final, "final")):
            self.check_physics(design, what)
        # The optimised design is feasible and no worse than the start.
        self.assertTrue(all(c["g"] >= -1e-6 for c in final["constraints"]))
        self.assertGreater(final["performance"]["cafe_score"], initial["performance"]["cafe_score"])

        # The notes after the final design, line by line as OUTPUT has them.
        self.assertTrue(r["notes"])
        self.assertTrue(r["notes"][0].startswith("*** NOTE: "))
        notes_at = out.index(" " + r["notes"][0])
        shown = [line for line in out[notes_at:] if line.strip()][:len(r["notes"])]
        self.assertEqual(shown, [" " + line for line in r["notes"]])

        self.assertEqual(
            [f["name"] for f in r["files"]],
            ["OUTPUT", "BLADE.PDF", "BLADE_STATIONS.CSV", "BLADE_SECTIONS.CSV",
             "BLADE_LAYERS.CSV", "BLADE.STL", "PERFORMANCE.PDF", "PERFORMANCE.CSV"])
        for f in r["files"]:
            self.assertTrue(f["written"])
            self.assertTrue(os.path.isfile(os.path.join(self.dir, f["name"])), f["name"])
        self.assertIsInstance(r["elapsed_s"], float)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "RESULT.JSON.part")))

    def test_analysis_run(self):
        text = self.example("default-analysis").replace("RPMREF=", "NB= 3  RPMREF=")
        status, _ = run(self.dir, text)
        self.assertEqual(status, 0)
        r = result(self.dir)
        self.assertEqual((r["outcome"], r["optimiser"], r["initial_design"]), ("analysed", None, None))
        self.assertEqual(r["inputs"]["NB"], [3])
        out = read(self.dir, "OUTPUT").splitlines()
        final = r["final_design"]
        self.assertEqual(final["geometry"]["blades"], 3)
        self.check_design_against_text(final, out, 0, "analysis")
        self.check_constraints_against_text(final, out, 0, "analysis")
        self.check_physics(final, "analysis")
        self.assertEqual(final["design_variables"], [])
        self.assertEqual(r["model_evaluations"], 1)
        self.assertEqual(r["notes"], [])

    def test_input_error_run(self):
        status, _ = run(self.dir, "ERRORS\nDESVAR\nFOO= 1.\nRPMREF= 2600.\nEOF\n")
        self.assertEqual(status, 2)
        r = result(self.dir)
        line = next(l for l in read(self.dir, "OUTPUT").splitlines() if "INPUT ERRORS" in l)
        self.assertEqual((r["exit_status"], r["outcome"], r["input_errors"]), (2, "input_errors", 1))
        self.assertEqual(r["messages"], [line.strip()])
        self.assertEqual((r["initial_design"], r["final_design"], r["optimiser"]), (None, None, None))
        self.assertEqual(r["inputs"]["RPMREF"], 2600.0)
        self.assertEqual(r["title"], "ERRORS")

    def test_quit_in_the_menus(self):
        status, console = run(self.dir, "QUIT\n", args=(), keyboard="0\n")
        self.assertEqual(status, 0)
        self.assertIn("Exit this run immediately", console)
        r = result(self.dir)
        self.assertEqual((r["exit_status"], r["outcome"], r["messages"]), (0, "quit", []))
        self.assertEqual((r["initial_design"], r["final_design"]), (None, None))
        # The inputs as the menus left them: the defaults.
        self.assertEqual((r["inputs"]["ADRAG"], r["inputs"]["DIAM"], r["inputs"]["ALT"]), (1.75, 52.0, 8500.0))
        self.assertTrue(os.path.isfile(os.path.join(self.dir, "OUTPUT")))

    def test_batch_input_that_never_asks_for_the_run(self):
        status, console = run(self.dir, "NO RUN\nDESVAR\nRPMREF= 2600.\nEND\n")
        self.assertEqual(status, 2)
        r = result(self.dir)
        self.assertEqual((r["outcome"], r["final_design"]), ("no_run_requested", None))
        line = next(l for l in read(self.dir, "OUTPUT").splitlines() if "NOTHING WAS RUN" in l)
        self.assertEqual(r["messages"], [line.strip()])
        self.assertIn(line.strip(), console)
        self.assertNotIn("PROPELLER DESIGN", read(self.dir, "OUTPUT"))

    def test_missing_input(self):
        status, _ = run(self.dir)
        self.assertEqual(status, 2)
        r = result(self.dir)
        self.assertEqual((r["outcome"], r["messages"]), ("input_missing", ["*** INPUT FILE NOT ASSIGNED ***"]))

    def test_result_that_cannot_be_written_is_reported_and_leaves_no_stale_file(self):
        with open(os.path.join(self.dir, "RESULT.JSON"), "w") as f:
            f.write('{"exit_status": 0, "outcome": "an earlier run"}')
        os.mkdir(os.path.join(self.dir, "RESULT.JSON.part"))
        with open(os.path.join(self.dir, "RESULT.JSON.part", "blocker"), "w"):
            pass
        status, console = run(self.dir, self.example("default-analysis"))
        self.assertEqual(status, 0)
        self.assertIn("RESULT.JSON NOT WRITTEN", console)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "RESULT.JSON")))


if __name__ == "__main__":
    HELIXOR, EXAMPLES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
