#!/usr/bin/env python3
"""Runs HELIXOR over a list or a grid of input values and tabulates results.

Each point is a copy of a base INPUT with the swept inputs set, in a
scratch directory of its own; one ``helixor --batch -j JOBS DIR...`` process
runs them all (up to a thousand at a time), JOBS at once on threads; the
table is read from the RESULT.JSON files the runs wrote.

    scripts/sweep.py examples/pitch-for-mpg/INPUT --set ADRAG=1.2,1.4,1.6
    scripts/sweep.py INPUT --set ADRAG=1.2:1.8:4 --set ALT=0,5000 \\
        --show velocity_mph,diameter_in,final_design.payoff.value

A value list is comma-separated, or START:STOP:COUNT for COUNT evenly spaced
values. Several --set options make a grid (every combination). Inputs are
named as in INPUT; one outside the program's own twelve is written
GROUP.NAME (for example DESVAR.ADRAG). A result is a key of RESULT.JSON: a
dotted path from the top, or a bare key looked up in the final design's
blocks (geometry, performance, payoff, blade_element_check, takeoff) and
then at the top level. The names of RESULT.JSON version 1 that version 2
renamed still work, for the key they became (cp for power_coefficient).

A value may be a whole table: its numbers separated by blanks, the tables by
commas. Two engines' power curves over the same RPMTAB, for example:

    scripts/sweep.py examples/pitch-for-mpg/INPUT \
        --set "HPTAB=35 46 55 60,38 50 60 66"

The table shows the swept inputs and the figures asked with --show (by
default the speed, diameter, pitch and rpm of the final design); a point that
did not end with status 0 is named on standard error. --csv FILE also writes
the table as CSV, numbers at full precision.

Uses the Python standard library only.
"""

import argparse
import csv
import functools
import itertools
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The group of each of the program's inputs.
GROUPS = {
    "IOPT": "CONTROL",
    "NPAYOFF": "CONTROL",
    "ADRAG": "DESVAR",
    "ALT": "DESVAR",
    "DIAM": "DESVAR",
    "NB": "DESVAR",
    "PITCH": "DESVAR",
    "RPMREF": "DESVAR",
    "TDMAX": "DESVAR",
    "HPTAB": "TABLES",
    "RPMTAB": "TABLES",
    "SFCTAB": "TABLES",
}

DEFAULT_SHOW = "velocity_mph,diameter_in,pitch_in,engine_rpm"

# Characters that start a comment in INPUT.
COMMENT = re.compile(r"[!@#%^|\\><?].*")


def parse_values(text):
    """A comma-separated list, or START:STOP:COUNT evenly spaced values."""
    if ":" in text:
        parts = text.split(":")
        if len(parts) != 3:
            raise ValueError("a range is START:STOP:COUNT, not %r" % text)
        start, stop, count = float(parts[0]), float(parts[1]), int(parts[2])
        if count < 1:
            raise ValueError("a range needs a COUNT of at least 1: %r" % text)
        if count == 1:
            return ["%.12g" % start]
        step = (stop - start) / (count - 1)
        return ["%.12g" % (start + i * step) for i in range(count)]
    values = [v.strip() for v in text.split(",")]
    if not values or any(not v for v in values):
        raise ValueError("an empty value in %r" % text)
    return values


def parse_setting(text):
    """NAME=VALUES or GROUP.NAME=VALUES -> (group, name, values)."""
    if "=" not in text:
        raise ValueError("a setting is NAME=VALUES, not %r" % text)
    name, values = text.split("=", 1)
    name = name.strip()
    if "." in name:
        group, name = name.split(".", 1)
    elif name in GROUPS:
        group = GROUPS[name]
    else:
        raise ValueError("%s is not one of the program's inputs; write it as GROUP.%s" % (name, name))
    return group, name, parse_values(values)


@functools.lru_cache(maxsize=4)
def split_at_run(base):
    """The base INPUT's lines before and from the command that starts the
    run (EOF or RUN; the title line is never one), or all of them and none
    when there is no such command. Found once per base, not once per point."""
    lines = base.splitlines()
    for i in range(1, len(lines)):
        words = re.split(r"[\s,;:=]+", COMMENT.sub("", lines[i]).strip())
        if "EOF" in words or "RUN" in words:
            return tuple(lines[:i]), tuple(lines[i:])
    return tuple(lines), None


def input_for_point(base, point):
    """The base INPUT with the point's settings written just before the
    command that starts the run (EOF or RUN), or at its end followed by EOF."""
    before, after = split_at_run(base)
    settings = []
    for group, name, value in point:
        settings += [group, "%s= %s" % (name, value)]
    return "\n".join(list(before) + settings + (list(after) if after is not None else ["EOF"])) + "\n"


# Keys of RESULT.JSON version 1 and the names version 2 gives them.
RENAMED = {
    "ct": "thrust_coefficient",
    "cp": "power_coefficient",
    "power_hp": "hp_absorbed",
    "stalled_fraction_static": "static_stalled_fraction",
    "elements_without_root_static": "static_elements_without_root",
    "cp_difference": "power_coefficient_difference",
    "cl": "lift_coefficient",
    "cd": "drag_coefficient",
    "mach": "mach_number",
}

# The final design's blocks a bare key is looked up in, in this order.
BARE_KEY_BLOCKS = ("geometry", "performance", "payoff", "blade_element_check", "takeoff")


def member(value, name):
    """A dict's member by its name, or by the name an old name became."""
    if name in value:
        return value[name]
    return value.get(RENAMED.get(name, name))


def lookup(result, key):
    """A value of RESULT.JSON by dotted path or by bare key."""
    if "." in key:
        value = result
        for part in key.split("."):
            if isinstance(value, list):
                value = value[int(part)] if part.isdigit() and int(part) < len(value) else None
            elif isinstance(value, dict):
                value = member(value, part)
            else:
                return None
        return value
    design = result.get("final_design") or {}
    for name in (key, RENAMED.get(key)):
        for block in BARE_KEY_BLOCKS:
            if name is not None and name in (design.get(block) or {}):
                return design[block][name]
    return result.get(key)


# Directories per helixor process: well within the command line's limit.
CHUNK = 1000


def run_points(helixor, directories, texts, jobs, keep_consoles):
    """Runs every point in as few processes as the command line allows
    (``helixor --batch -j JOBS DIR...``); returns each point's RESULT.JSON,
    or a stand-in when there is none. With keep_consoles each point's
    console goes to console.txt in its directory."""
    for directory, text in zip(directories, texts):
        os.makedirs(directory, exist_ok=True)
        with open(os.path.join(directory, "INPUT"), "w") as f:
            f.write(text)
    statuses = {}
    for start in range(0, len(directories), CHUNK):
        chunk = directories[start:start + CHUNK]
        # The consoles go to a file, not a pipe: most sweeps only need the
        # statuses at its end.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            process = subprocess.Popen([helixor, "--batch", "-j", str(max(1, jobs)), *chunk],
                                       stdin=subprocess.DEVNULL, stdout=out, stderr=err)
            try:
                process.wait()
            except KeyboardInterrupt:
                # Ctrl-C reached helixor too: its runs in progress end as
                # interrupted runs do, and it starts no other.
                process.wait()
                raise
            out.seek(0)
            text = out.read().decode("latin-1")
            err.seek(0)
            errors = err.read().decode("latin-1")
        if not keep_consoles:
            text = text[text.rfind("==> status <==\n"):]
        consoles, chunk_statuses = split_batch_output(text, chunk)
        statuses.update(chunk_statuses)
        if keep_consoles:
            for directory in chunk:
                with open(os.path.join(directory, "console.txt"), "w") as f:
                    f.write(consoles.get(directory, ""))
        if errors:
            sys.stderr.write(errors)
    results = []
    for directory in directories:
        try:
            with open(os.path.join(directory, "RESULT.JSON")) as f:
                results.append(json.load(f))
        except (OSError, ValueError):
            status = statuses.get(directory)
            results.append({"exit_status": status,
                            "outcome": "not run" if status is None else "no RESULT.JSON"})
    return results


def split_batch_output(text, directories):
    """The consoles and the statuses a many-directory run printed: a header
    line "==> DIR <==" before each console, and after the last one
    "==> status <==" with a line "STATUS DIR" or "not run DIR" each."""
    consoles, statuses = {}, {}
    lines = text.splitlines(keepends=True)
    # The summary is the last such header: a console may show the same text.
    end = max((i for i, line in enumerate(lines) if line == "==> status <==\n"), default=len(lines))
    for entry in lines[end + 1:]:
        entry = entry.rstrip("\n")
        if entry.startswith("not run "):
            statuses[entry[len("not run "):]] = None
        elif " " in entry:
            status, directory = entry.split(" ", 1)
            statuses[directory] = int(status)
    named = set(directories)
    current = None
    for line in lines[:end]:
        if line.startswith("==> ") and line.endswith(" <==\n") and line[4:-5] in named:
            current = line[4:-5]
            consoles[current] = ""
        elif current is not None:
            consoles[current] += line
    return consoles, statuses


def cell(value):
    if value is None:
        return "-"
    if isinstance(value, float):
        return "%.6g" % value
    if isinstance(value, (list, dict)):
        return json.dumps(value)
    return str(value)


def csv_cell(value):
    """A value as CSV holds it: numbers at full precision, nothing for none."""
    if value is None:
        return ""
    if isinstance(value, float):
        return repr(value)
    if isinstance(value, (list, dict)):
        return json.dumps(value)
    return str(value)


def write_csv(path, header, rows):
    with open(path, "w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(header)
        writer.writerows(rows)


def print_table(header, rows, out):
    widths = [max(len(h), *(len(r[i]) for r in rows)) for i, h in enumerate(header)]
    out.write("  ".join(h.rjust(w) for h, w in zip(header, widths)).rstrip() + "\n")
    out.write("  ".join("-" * w for w in widths) + "\n")
    for r in rows:
        out.write("  ".join(c.rjust(w) for c, w in zip(r, widths)).rstrip() + "\n")


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(
        description="Run HELIXOR over a list or grid of input values and tabulate RESULT.JSON.")
    parser.add_argument("input", help="the base INPUT file")
    parser.add_argument("--set", dest="settings", action="append", required=True,
                        metavar="NAME=VALUES", help="an input and its values (repeat for a grid)")
    parser.add_argument("--show", default=DEFAULT_SHOW,
                        help="comma-separated RESULT.JSON keys to tabulate (default: %(default)s)")
    parser.add_argument("--helixor", default=os.path.join(here, "..", "build", "release", "helixor"),
                        help="the helixor program (default: the Release build)")
    parser.add_argument("--jobs", "-j", type=int, default=os.cpu_count() or 2,
                        help="runs at a time, on threads of one process (default: the number of processors)")
    parser.add_argument("--keep", metavar="DIR",
                        help="keep each point's directory under DIR (default: removed at the end)")
    parser.add_argument("--csv", metavar="FILE",
                        help="also write the table to FILE as CSV, numbers at full precision")
    args = parser.parse_args(argv)

    try:
        settings = [parse_setting(s) for s in args.settings]
    except ValueError as error:
        parser.error(str(error))
    if not os.access(args.helixor, os.X_OK):
        parser.error("cannot run %s (build it first, or give --helixor)" % args.helixor)
    with open(args.input) as f:
        base = f.read()
    show = [k.strip() for k in args.show.split(",") if k.strip()]

    points = [list(zip([(g, n) for g, n, _ in settings], combo))
              for combo in itertools.product(*[values for _, _, values in settings])]
    points = [[(g, n, v) for (g, n), v in p] for p in points]

    root = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="helixor-sweep-")
    os.makedirs(root, exist_ok=True)
    try:
        directories = [os.path.join(root, "point-%03d" % (i + 1)) for i in range(len(points))]
        results = run_points(os.path.abspath(args.helixor), directories,
                             [input_for_point(base, p) for p in points], args.jobs, bool(args.keep))
    finally:
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)

    header = [name for _, name, _ in settings] + show
    rows = [[v for _, _, v in point] + [cell(lookup(result, key)) for key in show]
            for point, result in zip(points, results)]
    print_table(header, rows, sys.stdout)
    if args.csv:
        write_csv(args.csv, header, [[v for _, _, v in point] + [csv_cell(lookup(result, key)) for key in show]
                                     for point, result in zip(points, results)])
    for i, (point, result) in enumerate(zip(points, results)):
        if result.get("exit_status") != 0:
            sys.stderr.write("point %d (%s): exit status %s, %s\n" % (
                i + 1, " ".join("%s=%s" % (n, v) for _, n, v in point), result.get("exit_status"),
                result.get("outcome")))
    return 0 if all(r.get("exit_status") == 0 for r in results) else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.stderr.write("sweep.py: interrupted\n")
        sys.exit(130)
