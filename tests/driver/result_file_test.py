#!/usr/bin/env python3
"""RESULT.JSON of whole runs, parsed back with the json module and checked
against the figures the same run printed on OUTPUT and the console. (No
INPUT reaches a stop of the run any more; result_file_test.cc records one.)

    result_file_test.py HELIXOR EXAMPLES_DIR
"""

import csv
import datetime
import json
import math
import os
import re
import shutil
import resource
import signal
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


def run(directory, input_text=None, args=("--batch",), keyboard="", env=None):
    if input_text is not None:
        with open(os.path.join(directory, "INPUT"), "w") as f:
            f.write(input_text)
    done = subprocess.run([HELIXOR, *args], cwd=directory, input=keyboard.encode(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120,
                          env=None if env is None else {**os.environ, **env})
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


def agrees_fixed(value, printed, decimals):
    """True when value, printed with the given decimals, reads as printed."""
    return abs(value - float(printed)) <= 0.5 * 10.0 ** (-decimals) * 1.000001


def static_block(lines, start):
    """The figures of the first static block at or after line start, by
    label, and the flag lines that follow them."""
    i = next(k for k in range(start, len(lines)) if "STATIC CONDITION AT FULL THROTTLE" in lines[k])
    figures = {}
    for line in lines[i + 2:i + 5]:
        left, middle, right = line.split("=")
        value, right_label = middle.strip().split(None, 1)
        figures[left.strip()] = value
        figures[right_label.strip()] = right.strip()
    flags = []
    for line in lines[i + 5:]:
        if line.startswith(" ***"):
            flags.append(line.strip())
        elif line.strip() and not line.startswith("     "):
            break
    return figures, flags


# The full-throttle table's columns: key, decimals as printed.
TABLE_COLUMNS = [("speed_mph", 1), ("engine_rpm", 1), ("efficiency", 3), ("ideal_efficiency", 3),
                 ("thrust_lb", 1), ("drag_lb", 1), ("excess_thrust_lb", 1), ("tip_mach_number", 3)]


def table_rows(lines):
    """The printed rows of the full-throttle table: (figures, climb text, marks)."""
    i = next(k for k, l in enumerate(lines) if l.startswith("     MPH     RPM"))
    rows = []
    for line in lines[i + 2:]:
        if not line.strip():
            break
        rows.append((line[:63].split(), line[63:71].strip(), line[73:].strip()))
    return rows


def summary_figures(lines, label):
    """The figures of a summary line under the table (ALTITUDE, ENGINE RPM,
    PROP RPM, THRUST) by the start of its label."""
    line = next(l for l in lines if l.startswith(" " + label))
    return line[27:].split()


def natural_spline(xs, ys):
    """The second derivatives of the natural cubic spline through the points."""
    n = len(xs)
    y2, u = [0.0] * n, [0.0] * n
    for i in range(1, n - 1):
        sig = (xs[i] - xs[i - 1]) / (xs[i + 1] - xs[i - 1])
        p = sig * y2[i - 1] + 2.0
        y2[i] = (sig - 1.0) / p
        slope = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) - (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1])
        u[i] = (6.0 * slope / (xs[i + 1] - xs[i - 1]) - sig * u[i - 1]) / p
    for k in range(n - 2, -1, -1):
        y2[k] = y2[k] * y2[k + 1] + u[k]
    return y2


def spline_at(xs, ys, y2, x):
    hi = next((k for k in range(1, len(xs)) if xs[k] >= x), len(xs) - 1)
    lo = hi - 1
    h = xs[hi] - xs[lo]
    a, b = (xs[hi] - x) / h, (x - xs[lo]) / h
    return a * ys[lo] + b * ys[hi] + ((a ** 3 - a) * y2[lo] + (b ** 3 - b) * y2[hi]) * h * h / 6.0


def csv_agrees(value, text):
    """A RESULT.JSON value against its CSV field: null is empty, a mark is 0
    or 1, a word is itself, a number agrees at the field's own decimals."""
    if value is None:
        return text == ""
    if isinstance(value, bool):
        return text == ("1" if value else "0")
    if isinstance(value, str):
        return text == value
    decimals = len(text.split(".")[1]) if "." in text else 0
    return agrees_fixed(value, text, decimals)


NOTE_START = re.compile(r"^ \*\*\* (NOTE|WARNING): (.*)$")


def output_notes(lines, start, end):
    """The notes and warnings on OUTPUT between lines start and end:
    (kind, the note's lines joined with single blanks)."""
    notes = []
    i = start
    while i < end:
        m = NOTE_START.match(lines[i])
        i += 1
        if not m:
            continue
        indent = len(lines[i - 1]) - len(m.group(2))
        words = [m.group(2).strip()]
        while i < end and lines[i].startswith(" " * indent) and lines[i].strip():
            words.append(lines[i].strip())
            i += 1
        notes.append((m.group(1).lower(), " ".join(words)))
    return notes


def us_inputs(r):
    """The inputs of a run as typed, those the checks here use in US units
    (an SI run's are in m^2, kg, m and kW)."""
    inputs = dict(r["inputs"])
    if r["units"]["system"] == "SI":
        inputs["ADRAG"] /= 0.3048 * 0.3048
        inputs["WEIGHT"] /= 0.45359237
        inputs["SPAN"] /= 0.3048
        inputs["HPTAB"] = [p / 0.74569987158227022 for p in inputs["HPTAB"]]
    return inputs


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

    def check_static_against_text(self, design, lines, start, what):
        st = design["static_condition"]
        figures, flags = static_block(lines, start)
        for label, key in (("ALTITUDE, FEET", "altitude_ft"), ("THRUST, POUNDS", "thrust_lb"),
                           ("ENGINE RPM", "engine_rpm"), ("PROPELLER RPM", "propeller_rpm"),
                           ("HORSEPOWER", "hp_taken"), ("TIP MACH NUMBER", "tip_mach_number")):
            self.assertTrue(agrees(st[key], figures[label], 6), "%s %s %r %s" % (what, key, st[key], figures[label]))
        clamp = {"none": None, "top_of_rpmtab": "*** STATIC RPM AT THE TOP OF RPMTAB",
                 "bottom_of_rpmtab": "*** STATIC RPM AT THE BOTTOM OF RPMTAB"}[st["rpm_clamp"]]
        self.assertEqual([f for f in flags if f.startswith("*** STATIC RPM")] != [], clamp is not None, what)
        if clamp:
            self.assertTrue(any(f.startswith(clamp) for f in flags), what)
        self.assertEqual(any(f.startswith("*** STATIC THRUST CAPPED") for f in flags), st["thrust_capped"], what)
        # The power taken is the smaller of absorbed and available; the
        # propeller turns at the engine rpm over the gear; a thrust is capped
        # only below its blade-element figure.
        self.assertEqual(st["hp_taken"], min(st["hp_absorbed"], st["hp_available"]), what)
        self.assertAlmostEqual(st["engine_rpm"] / st["propeller_rpm"],
                               design["performance"]["reduction_factor"], delta=1e-12, msg=what)
        if st["thrust_capped"]:
            self.assertLess(st["thrust_lb"], st["blade_element_thrust_lb"], what)
        else:
            self.assertEqual(st["thrust_lb"], st["blade_element_thrust_lb"], what)
        if st["rpm_clamp"] == "none":
            self.assertAlmostEqual(st["hp_absorbed"] / st["hp_available"], 1.0, delta=1e-6, msg=what)

    def check_full_throttle_against_text(self, r, lines, weight):
        ft = r["final_design"]["full_throttle_performance"]
        rows = table_rows(lines)
        self.assertEqual(len(rows), len(ft["rows"]))
        for (figures, climb, marks), row in zip(rows, ft["rows"]):
            for text, (key, decimals) in zip(figures, TABLE_COLUMNS):
                self.assertTrue(agrees_fixed(row[key], text, decimals), "%s %r %s" % (key, row[key], text))
            if climb:
                self.assertTrue(agrees_fixed(row["climb_ft_per_min"], climb, 0), (row, climb))
            else:
                self.assertIsNone(row["climb_ft_per_min"])
            shown = {"T": row["rpm_clamp"] == "top_of_rpmtab", "B": row["rpm_clamp"] == "bottom_of_rpmtab",
                     "V": row["top_speed"], "S": row["below_min_level_flight_speed"],
                     "C": row["thrust_capped"], "I": row["above_ideal_efficiency"]}
            self.assertEqual({m for m, on in shown.items() if on}, set(marks), (row, marks))
            # Excess thrust and climb from the row's own figures.
            self.assertAlmostEqual(row["excess_thrust_lb"], row["thrust_lb"] - row["drag_lb"], delta=1e-9)
            if row["climb_ft_per_min"] is not None:
                v_fps = row["speed_mph"] * 5280.0 / 3600.0
                self.assertAlmostEqual(row["climb_ft_per_min"], row["excess_thrust_lb"] * v_fps / weight * 60.0,
                                       delta=1e-6)
        table_alt = float(next(l for l in lines if "FULL-THROTTLE PERFORMANCE AT" in l).split()[3])
        self.assertEqual(ft["altitude_ft"], table_alt)
        for label, key in (("STATIC AT ALTS", "static_at_alts"), ("STATIC AT ALT ", "static_at_alt")):
            printed = summary_figures(lines, label)
            point = ft[key]
            for text, (name, decimals) in zip(printed, [("altitude_ft", 0), ("engine_rpm", 1),
                                                        ("propeller_rpm", 1), ("thrust_lb", 1)]):
                self.assertTrue(agrees_fixed(point[name], text, decimals), (key, name, point[name], text))
        # The static point at ALTS is the design's static block at full precision.
        st = r["final_design"]["static_condition"]
        for name in ("altitude_ft", "engine_rpm", "thrust_lb"):
            self.assertAlmostEqual(ft["static_at_alts"][name], st[name], delta=1e-6 * max(1.0, abs(st[name])))
        line = next(l for l in lines if l.startswith(" TOP SPEED "))
        self.assertTrue(agrees_fixed(ft["top_speed_mph"], line.split()[2], 2))
        self.assertEqual(ft["top_speed_mph"], ft["rows"][-1]["speed_mph"])
        self.assertEqual(ft["top_speed_engine_rpm"], ft["rows"][-1]["engine_rpm"])
        self.assertEqual(ft["rpm_limited"], any("THE TOP SPEED IS RPM-LIMITED" in l for l in lines))
        return ft

    def check_notes_against_text(self, r, out):
        """One entry per note after the final design: its kind, its words
        as OUTPUT shows them, and a subject the note names."""
        final = r["final_design"]
        start = max(i for i, l in enumerate(out) if l.lstrip().startswith("PROPELLER DESIGN"))
        # The strength block's own verdict line is part of the block, not a
        # note: the notes follow its closing paragraph.
        block = next((i for i in range(start, len(out)) if out[i].strip() == "BLADE STRENGTH"), None)
        if block is not None:
            start = next(i for i in range(block, len(out)) if out[i].startswith(" Not checked:"))
        end = next((i for i in range(start, len(out)) if "FULL-THROTTLE PERFORMANCE AT" in out[i]), len(out))
        shown = output_notes(out, start, end)
        self.assertEqual([(n["kind"], n["text"]) for n in r["notes"]], shown)
        names = {c["name"] for c in final["constraints"]} | {v["name"] for v in final["design_variables"]}
        names |= set(r["inputs"])
        for n in r["notes"]:
            self.assertEqual(set(n), {"kind", "text", "subject"})
            if n["subject"] is not None:
                self.assertIn(n["subject"], names, n)
                self.assertRegex(n["text"], r"\b%s\b" % n["subject"], n)

    def check_performance_files_against_record(self, r, what):
        """PERFORMANCE.CSV and the record's full-throttle rows: the same
        names in the same order, the same figures at the file's digits."""
        rows = r["final_design"]["full_throttle_performance"]["rows"]
        with open(os.path.join(self.dir, "PERFORMANCE.CSV"), newline="") as f:
            reader = csv.DictReader(f)
            table = list(reader)
            header = reader.fieldnames
        self.assertEqual(len(table), len(rows), what)
        for csv_row, row in zip(table, rows):
            self.assertEqual(header, list(row), what)
            for key, value in row.items():
                self.assertTrue(csv_agrees(value, csv_row[key]), "%s %s %r %r" % (what, key, value, csv_row[key]))

    def check_row_powers(self, r, what):
        """The power columns by other paths: the engine's power from the
        natural spline of HPTAB at the row's rpm with the density lapse; the
        propeller's from its thrust, speed and efficiency (THP / ETA), and
        never below the loss-free CP rho n^3 D^5 / 550 of the row's CP."""
        inputs, final = us_inputs(r), r["final_design"]
        ft = final["full_throttle_performance"]
        if inputs["TURBO"] or inputs["VELTAB"] or inputs["ALTCRT"] != 0.0:
            return  # the spline check below covers the plain engine only
        rpm, hp = inputs["RPMTAB"], inputs["HPTAB"]
        y2 = natural_spline(rpm, hp)
        sigma = ft["density_ratio"]
        lapse = (sigma ** 1.117 - 0.06) / (1.0 - 0.06)
        rho = sigma * 0.002377
        d_ft = final["geometry"]["diameter_in"] / 12.0
        loss_ratios = []
        for row in ft["rows"]:
            at = "%s %.2f mph" % (what, row["speed_mph"])
            expected = spline_at(rpm, hp, y2, row["engine_rpm"]) * lapse
            self.assertAlmostEqual(row["hp_available"] / expected, 1.0, delta=1e-9, msg=at)
            n = row["propeller_rpm"] / 60.0
            loss_free = row["power_coefficient"] * rho * n ** 3 * d_ft ** 5 / 550.0
            self.assertGreaterEqual(row["hp_required"], loss_free * (1 - 1e-12), at)
            loss_ratios.append(row["hp_required"] / loss_free)
            if row["speed_mph"] > 0.0:
                thp = row["thrust_lb"] * row["speed_mph"] * 5280.0 / 3600.0 / 550.0
                self.assertAlmostEqual(row["hp_required"] / (thp / row["efficiency"]), 1.0, delta=1e-9, msg=at)
            balance = row["hp_required"] / row["hp_available"]
            if row["rpm_clamp"] == "none":
                self.assertAlmostEqual(balance, 1.0, delta=1e-5, msg=at)
            else:
                self.assertEqual(balance < 1.0, row["rpm_clamp"] == "top_of_rpmtab", at)
        # The losses (compressibility and size) stay within a factor of 1.5.
        self.assertLess(max(loss_ratios), 1.5, what)

    def check_drag_split(self, r, what):
        """With induced drag the drag's parts: ADRAG q and WEIGHT^2 / (q pi
        SPAN^2 EOSW), summing to the drag; without it none is given."""
        inputs = us_inputs(r)
        ft = r["final_design"]["full_throttle_performance"]
        induced = inputs["WEIGHT"] > 0.0 and inputs["SPAN"] > 0.0
        rho = ft["density_ratio"] * 0.002377
        for row in ft["rows"]:
            if not induced:
                self.assertEqual((row["parasite_drag_lb"], row["induced_drag_lb"]), (None, None), what)
                continue
            if row["speed_mph"] == 0.0:
                self.assertEqual((row["parasite_drag_lb"], row["induced_drag_lb"]), (0.0, 0.0), what)
                continue
            v = row["speed_mph"] * 5280.0 / 3600.0
            q = 0.5 * rho * v * v
            self.assertAlmostEqual(row["parasite_drag_lb"] / (inputs["ADRAG"] * q), 1.0, delta=1e-9, msg=what)
            expected = inputs["WEIGHT"] ** 2 / (q * math.pi * inputs["SPAN"] ** 2 * inputs["EOSW"])
            self.assertAlmostEqual(row["induced_drag_lb"] / expected, 1.0, delta=1e-9, msg=what)
            self.assertAlmostEqual(row["parasite_drag_lb"] + row["induced_drag_lb"], row["drag_lb"],
                                   delta=1e-9 * row["drag_lb"], msg=what)

    def test_every_example_files_notes_and_powers(self):
        names = sorted(os.listdir(EXAMPLES))
        self.assertGreater(len(names), 5)
        for name in names:
            with self.subTest(example=name):
                for entry in os.listdir(self.dir):
                    os.remove(os.path.join(self.dir, entry))
                status, _ = run(self.dir, self.example(name))
                self.assertEqual(status, 0, name)
                r = result(self.dir)
                out = read(self.dir, "OUTPUT").splitlines()
                self.check_performance_files_against_record(r, name)
                self.check_notes_against_text(r, out)
                self.check_row_powers(r, name)
                self.check_drag_split(r, name)

    def test_timestamp_is_iso_8601_with_the_local_offset(self):
        # A zone half an hour off the hour shows the offset's minutes too.
        status, _ = run(self.dir, self.example("default-analysis"), env={"TZ": "HLX-5:30"})
        self.assertEqual(status, 0)
        r = result(self.dir)
        stamp = datetime.datetime.fromisoformat(r["timestamp"])
        self.assertEqual(stamp.utcoffset(), datetime.timedelta(hours=5, minutes=30))
        self.assertRegex(r["timestamp"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+05:30$")
        # The same moment as the date and time beside it.
        self.assertEqual(stamp.strftime("%m/%d/%y"), r["date"])
        self.assertEqual(stamp.strftime("%H:%M:%S"), r["time"][:8])
        # And the moment of the run: within the minute of now.
        now = datetime.datetime.now(datetime.timezone.utc)
        self.assertLess(abs((now - stamp).total_seconds()), 60.0)

    def test_notes_of_a_violated_row_and_a_high_tip_mach_number(self):
        # A large propeller against a tip Mach limit it cannot meet: the
        # warning on the row names it; the one on the tip Mach number names
        # no input or row.
        text = self.example("default-analysis").replace("RPMREF= 2600.0", "RPMREF= 2600.0  DIAM= 80. TPMACH= 0.3")
        status, _ = run(self.dir, text)
        self.assertEqual(status, 0)
        r = result(self.dir)
        out = read(self.dir, "OUTPUT").splitlines()
        self.check_notes_against_text(r, out)
        kinds = [(n["kind"], n["subject"]) for n in r["notes"]]
        self.assertEqual(kinds[:2], [("warning", "TPMACH"), ("warning", None)])
        # So large a blade at the default thickness also fails the strength
        # check: that warning names what to raise.
        for n in r["notes"][2:]:
            self.assertIn("FAILS THE STRENGTH CHECK", n["text"])
            self.assertIn(n["subject"], ("TDMAX", "TOC"))
        self.assertTrue(r["notes"][0]["text"].startswith("The design violates the constraint TPMACH: "))

    # ---- the runs -------------------------------------------------------

    def test_converged_run(self):
        status, console = run(self.dir, self.example("tourer-four-variables"))
        self.assertEqual(status, 0)
        r = result(self.dir)
        self.assertEqual((r["format"], r["version"]), ("HELIXOR RESULT", 2))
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
        # Each printed design has its static block; an optimisation has no
        # drag-area calibration.
        self.check_static_against_text(initial, out, initial_at, "initial")
        self.check_static_against_text(final, out, final_at, "final")
        self.assertEqual((initial["drag_calibration"], final["drag_calibration"]), (None, None))
        self.assertNotIn("full_throttle_performance", initial)
        self.assertEqual(final["full_throttle_performance"]["rows"][0]["speed_mph"], 0.0)
        # The optimised design is feasible and no worse than the start.
        self.assertTrue(all(c["g"] >= -1e-6 for c in final["constraints"]))
        self.assertGreater(final["performance"]["cafe_score"], initial["performance"]["cafe_score"])

        # The notes after the final design, one entry each, as OUTPUT has them.
        self.assertTrue(r["notes"])
        self.check_notes_against_text(r, out)

        self.assertEqual(
            [f["name"] for f in r["files"]],
            ["OUTPUT", "BLADE.PDF", "BLADE_STATIONS.CSV", "BLADE_SECTIONS.CSV",
             "BLADE_LAYERS.CSV", "BLADE.STL", "PERFORMANCE.PDF", "PERFORMANCE.CSV",
             "BLADE_LOADS.CSV"])
        for f in r["files"]:
            self.assertTrue(f["written"])
            self.assertTrue(os.path.isfile(os.path.join(self.dir, f["name"])), f["name"])
        self.assertIsInstance(r["elapsed_s"], float)
        self.assertEqual([n for n in os.listdir(self.dir) if ".part" in n], [])

    def test_construction_verdict_of_a_kit(self):
        # The tourer with a root thick enough for its loads is fit to build;
        # the default aircraft on a 96 in propeller at 2600 rpm has a
        # supersonic tip, cannot hold level flight and is too thin for its
        # loads: its kit is still written, marked, and said once.
        tourer = self.example("tourer-four-variables")
        self.assertIn("TDMAX=.015", tourer.replace(" ", ""))
        cases = (
            (re.sub(r"TDMAX= *\.015", "TDMAX= .018", tourer), True, []),
            (self.example("default-analysis").replace("RPMREF=", "TDMAX= .015  DIAM= 96.  RPMREF="),
             False, ["THE AIRCRAFT CANNOT FLY LEVEL AT THE DESIGN POINT",
                     "HELICAL TIP MACH NUMBER 1.022 AT THE DESIGN POINT (0.90 OR MORE)",
                     "THE BLADE FAILS THE STRENGTH CHECK AT 7 STATIONS"]),
        )
        for text, fit, reasons in cases:
            with self.subTest(fit=fit):
                status, console = run(self.dir, text)
                self.assertEqual(status, 0)
                r = result(self.dir)
                self.assertEqual(r["construction"], {"ok": fit, "reasons": reasons})
                self.assertIn("BLADE.PDF", [f["name"] for f in r["files"] if f["written"]])
                lines = [l.strip() for l in console.splitlines()]
                said = [i for i, l in enumerate(lines) if "NOT FOR CONSTRUCTION" in l]
                listed = max(i for i, l in enumerate(lines) if l.startswith(("BLADE DRAWINGS WRITTEN",
                                                                            "PERFORMANCE FILES WRITTEN")))
                if fit:
                    self.assertEqual(said, [])
                else:
                    self.assertEqual(said, [listed + 1])
                    self.assertEqual(lines[listed + 1], "*** NOT FOR CONSTRUCTION: " + "; ".join(reasons))
                with open(os.path.join(self.dir, "BLADE.STL"), "rb") as f:
                    header = f.read(80).decode("ascii")
                self.assertEqual("NOT FOR CONSTRUCTION" in header, not fit)
                if shutil.which("pdftotext"):
                    page = subprocess.run(["pdftotext", "-f", "2", "-l", "2", os.path.join(self.dir, "BLADE.PDF"),
                                           "-"], capture_output=True, text=True).stdout
                    self.assertEqual("NOT FOR CONSTRUCTION" in page, not fit)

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

    def test_geared_analysis_static_condition_and_full_throttle_table(self):
        status, _ = run(self.dir, self.example("geared-static-analysis"))
        self.assertEqual(status, 0)
        r = result(self.dir)
        out = read(self.dir, "OUTPUT").splitlines()
        final = r["final_design"]
        self.check_static_against_text(final, out, 0, "geared")
        self.assertEqual(final["static_condition"]["altitude_ft"], 4000.0)
        self.assertAlmostEqual(final["performance"]["reduction_factor"], 2.43, delta=1e-12)
        self.assertIsNone(final["drag_calibration"])
        ft = self.check_full_throttle_against_text(r, out, weight=None)
        # Without WEIGHT no row has a climb rate and there is no best climb.
        self.assertTrue(all(row["climb_ft_per_min"] is None for row in ft["rows"]))
        self.assertEqual((ft["best_climb_at_alt"], ft["best_climb_at_alts"]), (None, None))
        self.assertIsNone(ft["min_level_flight_speed_mph"])
        self.assertTrue(ft["rpm_limited"])
        line = next(l for l in out if "THE ENGINE WOULD PASS ITS TOP RPM OF" in l)
        self.assertTrue(agrees_fixed(ft["rpm_limited_from_mph"], line.split()[-2], 1))

    def test_induced_drag_full_throttle_table_and_climb(self):
        status, _ = run(self.dir, self.example("induced-drag-analysis"))
        self.assertEqual(status, 0)
        r = result(self.dir)
        out = read(self.dir, "OUTPUT").splitlines()
        final = r["final_design"]
        self.check_static_against_text(final, out, 0, "induced drag")
        weight = r["inputs"]["WEIGHT"]
        ft = self.check_full_throttle_against_text(r, out, weight)
        line = next(l for l in out if "MINIMUM FULL-THROTTLE LEVEL-FLIGHT SPEED=" in l)
        self.assertTrue(agrees_fixed(ft["min_level_flight_speed_mph"], line.split("=")[1].split()[0], 2))
        # The rows behind the drag curve are those below the minimum speed.
        for row in ft["rows"]:
            self.assertEqual(row["below_min_level_flight_speed"],
                             0.0 < row["speed_mph"] < ft["min_level_flight_speed_mph"], row)
        for key, label in (("best_climb_at_alt", "BEST RATE OF CLIMB AT ALT ="),
                           ("best_climb_at_alts", "BEST RATE OF CLIMB AT ALTS=")):
            fields = next(l for l in out if l.startswith(" " + label))[len(label) + 1:].split()
            best = ft[key]
            self.assertTrue(agrees_fixed(best["altitude_ft"], fields[0], 0), key)
            self.assertTrue(agrees_fixed(best["climb_ft_per_min"], fields[2], 0), key)
            self.assertTrue(agrees_fixed(best["speed_mph"], fields[5], 1), key)
        # The best climb at ALT is the best row of the table.
        self.assertEqual(ft["best_climb_at_alt"]["climb_ft_per_min"],
                         max(row["climb_ft_per_min"] for row in ft["rows"] if row["climb_ft_per_min"] is not None))

    def test_no_full_throttle_table_with_noperf(self):
        text = self.example("default-analysis").replace("NPAYOFF= 1", "NPAYOFF= 1\nNOPERF= .T.")
        status, _ = run(self.dir, text)
        self.assertEqual(status, 0)
        final = result(self.dir)["final_design"]
        self.assertIsNone(final["full_throttle_performance"])
        self.assertIsNotNone(final["static_condition"])

    def test_blade_element_check(self):
        status, _ = run(self.dir, self.example("tourer-four-variables"))
        self.assertEqual(status, 0)
        r = result(self.dir)
        self.assertEqual(r["model"], "chart")
        final = r["final_design"]
        check = final["blade_element_check"]
        self.assertEqual(check["model"], "blade_element")
        # The figures as the check block printed them, blade-element column.
        out = read(self.dir, "OUTPUT").splitlines()
        at = next(k for k, l in enumerate(out) if l.startswith(" BLADE-ELEMENT CHECK:"))
        printed = {l[:23].strip(): l[23:] for l in out[at:at + 16] if "=" in l[:23]}
        for label, key in [("POWER COEF, CP       =", "power_coefficient"),
                           ("THRUST COEF, CT      =", "thrust_coefficient"),
                           ("THRUST, POUNDS       =", "thrust_lb"),
                           ("POWER ABSORBED, HP   =", "hp_absorbed"),
                           ("FULL-POWER ENGINE RPM=", "full_power_engine_rpm"),
                           ("STATIC ENGINE RPM    =", "static_engine_rpm"),
                           ("STATIC THRUST, POUNDS=", "static_thrust_lb")]:
            self.assertTrue(agrees(check[key], printed[label.strip()][14:27], 6), label)
        self.assertEqual(check["elements_without_root"], 0)
        self.assertGreater(check["static_stalled_fraction"], 0.5)
        # The loads along the blade, in RESULT.JSON and BLADE_LOADS.CSV alike.
        stations = final["blade_element_stations"]
        self.assertEqual([len(stations["design_point"]), len(stations["at_rest"])], [40, 40])
        radii = [s["radius_in"] for s in stations["design_point"]]
        self.assertEqual(radii, sorted(radii))
        self.assertLess(radii[-1], final["geometry"]["diameter_in"] / 2)
        # Every column but the point is a key of the stations, under the
        # point's own name; the figures are the same at the file's digits.
        with open(os.path.join(self.dir, "BLADE_LOADS.CSV"), newline="") as f:
            loads = list(csv.DictReader(f))
        self.assertEqual(len(loads), 80)
        for row in loads:
            station = stations[row["point"]][int(row["element"]) - 1]
            self.assertEqual(set(row) - {"point"}, set(station))
            self.assertEqual(row["solved"] == "1", station["solved"])
            for key, decimals in (("radius_in", 4), ("mach_number", 4), ("thrust_lb_per_in", 5),
                                  ("torque_lbft_per_in", 5), ("alpha_deg", 4), ("lift_coefficient", 5),
                                  ("drag_coefficient", 5)):
                if station[key] is None:
                    self.assertFalse(station["solved"])
                    continue
                self.assertTrue(agrees_fixed(station[key], row[key], decimals), (key, station[key], row[key]))
        # NOCHECK leaves the check out: no block, no file, null in the record.
        again = tempfile.mkdtemp(prefix="helixor-result-")
        try:
            text = self.example("tourer-four-variables").replace("NPAYOFF= 1", "NPAYOFF= 1 NOCHECK= .T.")
            self.assertEqual(run(again, text)[0], 0)
            final = result(again)["final_design"]
            self.assertIsNone(final["blade_element_check"])
            self.assertIsNone(final["blade_element_stations"])
            self.assertNotIn("BLADE-ELEMENT CHECK", read(again, "OUTPUT"))
            self.assertFalse(os.path.exists(os.path.join(again, "BLADE_LOADS.CSV")))
        finally:
            shutil.rmtree(again)

    def test_drag_area_calibration(self):
        text = self.example("default-analysis").replace("RPMREF= 2600.0", "RPMREF= 2600.0  VELREF= 110.")
        status, _ = run(self.dir, text)
        self.assertEqual(status, 0)
        r = result(self.dir)
        out = read(self.dir, "OUTPUT").splitlines()
        cal = r["final_design"]["drag_calibration"]
        self.assertEqual((cal["outcome"], cal["velref_mph"], cal["rpmref"]), ("found", 110.0, 2600.0))
        self.assertEqual(cal["input_drag_area_sq_ft"], r["inputs"]["ADRAG"])
        line = next(l for l in out if l.startswith(" ADRAG FOR VELREF"))
        self.assertTrue(agrees(cal["drag_area_sq_ft"], line.split("=")[1].split()[0], 6))
        self.assertGreater(cal["fastest_mph"], 110.0)
        self.assertLess(cal["slowest_mph"], 110.0)
        # The other path: the same propeller with that drag area flies level at VELREF.
        again = tempfile.mkdtemp(prefix="helixor-result-")
        try:
            text = self.example("default-analysis").replace(
                "RPMREF= 2600.0", "RPMREF= 2600.0  ADRAG= %.12g" % cal["drag_area_sq_ft"])
            status, _ = run(again, text)
            self.assertEqual(status, 0)
            self.assertAlmostEqual(result(again)["final_design"]["performance"]["velocity_mph"], 110.0, delta=0.01)
        finally:
            shutil.rmtree(again, ignore_errors=True)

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
        self.assertEqual((r["outcome"], r["messages"][0]), ("input_missing", "*** INPUT FILE NOT ASSIGNED ***"))
        self.assertTrue(r["messages"][1].startswith("No file named INPUT was found in "))
        self.assertIsNone(r["summary"])

    def test_result_that_cannot_be_written_is_reported_and_leaves_no_stale_file(self):
        with open(os.path.join(self.dir, "RESULT.JSON"), "w") as f:
            f.write('{"exit_status": 0, "outcome": "an earlier run"}')
        # Files are limited to 16 KB: OUTPUT fits, RESULT.JSON does not.
        def limit_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (16384, 16384))
        with open(os.path.join(self.dir, "INPUT"), "w") as f:
            f.write(self.example("default-analysis"))
        done = subprocess.run([HELIXOR, "--batch"], cwd=self.dir, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120, preexec_fn=limit_files)
        console = done.stdout.decode("latin-1")
        self.assertEqual(done.returncode, 0)
        self.assertIn("RESULT.JSON NOT WRITTEN", console)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "RESULT.JSON")))
        self.assertEqual([n for n in os.listdir(self.dir) if ".part" in n], [])

    def test_only_a_regular_file_is_removed_at_the_start(self):
        # A directory of that name is not the program's: it stays, and the
        # record that cannot take its place is reported.
        os.mkdir(os.path.join(self.dir, "RESULT.JSON"))
        status, console = run(self.dir, self.example("default-analysis"))
        self.assertEqual(status, 0)
        self.assertTrue(os.path.isdir(os.path.join(self.dir, "RESULT.JSON")))
        self.assertIn("RESULT.JSON NOT WRITTEN", console)
        self.assertTrue(console.endswith("\n"))

if __name__ == "__main__":
    HELIXOR, EXAMPLES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
