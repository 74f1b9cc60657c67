#!/usr/bin/python3
"""Runs the constrained test problems of tests/data/nlp/problems.md through
scipy's SLSQP with accurate gradients (complex-step derivatives of the
problem expressions) and, when the optimiser's test program is given, runs
HELIXOR's optimiser on the same problems in the same run and prints both
side by side.

    scripts/compare-slsqp.py [build/release/tests/optimiser_tests]

A problem counts as solved when |f - f*| <= 1e-5 max(1, |f*|) and the largest
violation of its constraints and bounds is <= 1e-6 at the returned x.
Evaluations are the objective evaluations plus n per gradient. Needs
python3-scipy (Debian); this is a comparison, not a test.
"""
import cmath
import os
import re
import statistics
import subprocess
import sys

import numpy as np
from scipy.optimize import minimize

HERE = os.path.dirname(os.path.abspath(__file__))
PROBLEMS = os.path.join(HERE, "..", "tests", "data", "nlp", "problems.md")


def read_problems(path):
    problems = []
    with open(path) as f:
        for line in f:
            head = re.match(r"## (\S+)\s+\(n = (\d+), m = (\d+), NEC = (\d+)\)", line)
            if head:
                problems.append({"name": head.group(1), "n": int(head.group(2)),
                                 "m": int(head.group(3)), "nec": int(head.group(4)), "g": []})
                continue
            if not problems or not line.startswith("- "):
                continue
            p = problems[-1]
            key, _, rest = line[2:].partition(" = ")
            if key == "f":
                p["f"] = rest.split("`")[1]
            elif re.fullmatch(r"g\d+", key):
                p["g"].append(rest.split("`")[1])
            elif key in ("xl", "xu", "x0", "x*"):
                p[key] = [float(v) for v in rest.strip()[1:-1].split(",")]
            elif key == "f*":
                p["f*"] = float(rest)
    return problems


def function(expr, n):
    code = compile(expr, expr, "eval")
    scope = {"sqrt": cmath.sqrt, "exp": cmath.exp, "sin": cmath.sin, "cos": cmath.cos,
             "log": cmath.log}

    def value(x):
        env = dict(scope)
        for i in range(n):
            env["x%d" % (i + 1)] = x[i]
        return eval(code, env)

    return value


class Counted:
    """A problem as SLSQP sees it, counting evaluations and gradients."""

    def __init__(self, p):
        self.p = p
        self.n = p["n"]
        self.f = function(p["f"], self.n)
        self.g = [function(e, self.n) for e in p["g"]]
        self.evaluations = 0
        self.gradients = 0
        self.last = None

    def real(self, fn, x):
        return float(complex(fn([complex(v) for v in x])).real)

    def grad(self, fn, x):
        h = 1e-30
        out = np.zeros(self.n)
        for i in range(self.n):
            z = [complex(v) for v in x]
            z[i] += complex(0.0, h)
            out[i] = complex(fn(z)).imag / h
        return out

    def objective(self, x):
        self.evaluations += 1
        return self.real(self.f, x)

    def objective_grad(self, x):
        self.gradients += 1
        return self.grad(self.f, x)

    def violation(self, x):
        worst = 0.0
        for j, fn in enumerate(self.g):
            g = self.real(fn, x)
            worst = max(worst, abs(g) if j < self.p["nec"] else max(0.0, -g))
        for i in range(self.n):
            worst = max(worst, self.p["xl"][i] - x[i], x[i] - self.p["xu"][i])
        return worst


def solved(p, f, violation):
    return abs(f - p["f*"]) <= 1e-5 * max(1.0, abs(p["f*"])) and violation <= 1e-6


def run_slsqp(p):
    c = Counted(p)
    cons = []
    for j, fn in enumerate(c.g):
        cons.append({"type": "eq" if j < p["nec"] else "ineq",
                     "fun": (lambda x, fn=fn: c.real(fn, x)),
                     "jac": (lambda x, fn=fn: c.grad(fn, x))})
    x0 = np.clip(np.array(p["x0"]), p["xl"], p["xu"])
    r = minimize(c.objective, x0, jac=c.objective_grad, method="SLSQP",
                 bounds=list(zip(p["xl"], p["xu"])), constraints=cons,
                 options={"maxiter": 100})
    f = c.real(c.f, r.x)
    return solved(p, f, c.violation(r.x)), c.evaluations + c.n * c.gradients


def run_ours(binary):
    """Rows 'NLP <name> <mode> <solved> <evaluations>' printed by the test."""
    out = subprocess.run([binary, "--gtest_filter=SqpProblems.*"], capture_output=True,
                         text=True).stdout
    rows = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 5 and parts[0] == "NLP":
            rows[(parts[1], parts[2])] = (parts[3] == "1", int(parts[4]))
    return rows


def main():
    problems = read_problems(PROBLEMS)
    for p in problems:
        c = Counted(p)
        fs = c.real(c.f, p["x*"])
        if not solved(p, fs, c.violation(p["x*"])):
            print("data check: %s f(x*) = %.10g, violation %.2g" % (p["name"], fs,
                                                                   c.violation(p["x*"])))
    ours = run_ours(sys.argv[1]) if len(sys.argv) > 1 else {}
    modes = ["differences", "gradients"]
    print("%-6s %14s %14s %14s" % ("name", "differences", "gradients", "SLSQP"))
    peer = {}
    for p in problems:
        peer[p["name"]] = run_slsqp(p)
        cells = []
        for mode in modes:
            if (p["name"], mode) in ours:
                ok, ev = ours[(p["name"], mode)]
                cells.append("%s %5d" % ("ok" if ok else "--", ev))
            else:
                cells.append("")
        ok, ev = peer[p["name"]]
        cells.append("%s %5d" % ("ok" if ok else "--", ev))
        print("%-6s %14s %14s %14s" % (p["name"], *cells))

    def summary(label, table):
        done = [p["name"] for p in problems if table.get(p["name"], (False, 0))[0]]
        evals = [table[name][1] for name in done]
        median = statistics.median(evals) if evals else 0
        print("%-12s solved %2d of %d, median evaluations %g" % (label, len(done), len(problems),
                                                                median))

    for mode in modes:
        if ours:
            summary(mode, {name: v for (name, m), v in ours.items() if m == mode})
    summary("SLSQP", peer)
    if ours:
        both = [p["name"] for p in problems
                if ours.get((p["name"], "gradients"), (False, 0))[0] and peer[p["name"]][0]]
        if both:
            print("on the %d problems both solve with gradients: ours median %g, SLSQP median %g"
                  % (len(both), statistics.median(ours[(n, "gradients")][1] for n in both),
                     statistics.median(peer[n][1] for n in both)))


if __name__ == "__main__":
    main()
