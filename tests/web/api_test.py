"""The design page's server through its HTTP API.

  api_test.py HELIXOR EXAMPLES_DIR

Schema, runs, files, the refused requests, the exit statuses, and 50 runs
from 10 clients at once that must give the console program's figures.
"""
import concurrent.futures
import json
import os
import signal
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve_fixture import Server, console_result, figures  # noqa: E402

HELIXOR = sys.argv[1] if len(sys.argv) > 1 else "helixor"
EXAMPLES = sys.argv[2] if len(sys.argv) > 2 else "examples"


def example(name):
    with open(os.path.join(EXAMPLES, name, "INPUT")) as f:
        return f.read()


def wait_for(server, run_id):
    for _ in range(2000):
        status, body = server.json("GET", "/api/runs/" + run_id)
        assert status == 200, (status, body)
        if body["state"] not in ("queued", "running"):
            return body
        time.sleep(0.02)
    raise AssertionError("run %s never ended" % run_id)


def run(server, input_text):
    status, body = server.json("POST", "/api/runs", {"input": input_text})
    assert status == 202, (status, body)
    return wait_for(server, body["id"])


class ApiTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(HELIXOR)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_schema_is_the_programs(self):
        status, schema = self.server.json("GET", "/api/schema")
        self.assertEqual(status, 200)
        inputs = {i["name"]: dict(i, group=g["name"]) for g in schema["groups"] for i in g["inputs"]}
        # The same inputs, in the same order, as a run records in RESULT.JSON.
        recorded = console_result(HELIXOR, example("default-analysis"))["inputs"]
        self.assertEqual(list(inputs), list(recorded))
        for name, i in inputs.items():
            self.assertTrue(i["definition"], name)
        cases = [  # name, group, default, range (lower, upper) or None
            ("DIAM", "DESVAR", 52.0, (12.0, 240.0)),
            ("DIAMLO", "LIMITS", 40.0, (12.0, 240.0)),
            ("PITCHHI", "LIMITS", 120.0, (6.0, 240.0)),
            ("AFTOTLO", "LIMITS", 140.0, (20.0, 5000.0)),
            ("NB", "DESVAR", [], (1, 8)),
            ("EOSW", "DESVAR", 0.8, (0.3, 1.0)),
            ("IOPT", "CONTROL", [], None),
            ("HUBDIAM", "SHOP", 6.5, None),
        ]
        for name, group, default, limits in cases:
            with self.subTest(name=name):
                self.assertEqual(inputs[name]["group"], group)
                self.assertEqual(inputs[name]["default"], default)
                r = inputs[name]["range"]
                self.assertEqual(None if r is None else (r["lower"], r["upper"]), limits)
        self.assertTrue(inputs["HPTAB"]["list"])
        self.assertEqual(inputs["HPTAB"]["max_values"], 20)

    def test_examples_are_the_bundled_ones(self):
        status, examples = self.server.json("GET", "/api/examples")
        self.assertEqual(status, 200)
        by_name = {e["name"]: e["input"] for e in examples}
        for name in sorted(os.listdir(EXAMPLES)):
            if os.path.isfile(os.path.join(EXAMPLES, name, "INPUT")):
                self.assertEqual(by_name.get(name), example(name), name)

    def test_run_gives_the_console_programs_figures_and_files(self):
        text = example("cafe-three-variables")
        body = run(self.server, text)
        self.assertEqual(body["state"], "done")
        self.assertEqual(body["exit_status"], 0)
        self.assertEqual(figures(body["result"]), figures(console_result(HELIXOR, text)))
        self.assertIn("OUTPUT", body["files"])
        self.assertIn("PERFORMANCE.PDF", body["files"])
        cases = [  # file, status, start of its body
            ("OUTPUT", 200, b" DEFAULT AIRCRAFT"),
            ("RESULT.JSON", 200, b"{"),
            ("INPUT", 200, text.encode()),
            ("PERFORMANCE.PDF", 200, b"%PDF"),
            ("BLADE.STL", 404, b""),  # not written without TDMAX
            ("SECRET.TXT", 404, b""),  # not in the file table
            ("output", 404, b""),
        ]
        for name, expected, start in cases:
            with self.subTest(name=name):
                status, _, data = self.server.request("GET", "/api/runs/%s/files/%s" % (body["id"], name))
                self.assertEqual(status, expected)
                self.assertTrue(data.startswith(start))
        # A link from the page carries the token as a parameter.
        status, _, _ = self.server.request(
            "GET", "/api/runs/%s/files/OUTPUT?token=%s" % (body["id"], self.server.token), token=False)
        self.assertEqual(status, 200)

    def test_the_shop_kit_is_served_with_its_types(self):
        body = run(self.server, example("tourer-four-variables"))
        cases = [  # file, content type, start of its body
            ("BLADE.PDF", "application/pdf", b"%PDF"),
            ("BLADE.STL", "model/stl", b"HELIXOR"),
            ("BLADE_STATIONS.CSV", "text/csv", b""),
            ("BLADE_SECTIONS.CSV", "text/csv", b""),
            ("BLADE_LAYERS.CSV", "text/csv", b""),
            ("PERFORMANCE.CSV", "text/csv", b""),
            ("RESULT.JSON", "application/json", b"{"),
        ]
        for name, content_type, start in cases:
            with self.subTest(name=name):
                self.assertIn(name, body["files"])
                status, headers, data = self.server.request("GET", "/api/runs/%s/files/%s" % (body["id"], name))
                self.assertEqual(status, 200)
                self.assertEqual(headers["Content-Type"], content_type)
                self.assertEqual(headers["X-Content-Type-Options"], "nosniff")
                self.assertTrue(data and data.startswith(start))

    def test_input_errors_name_their_inputs(self):
        body = run(self.server, "T\nDESVAR\nDIAM= 500. RPMREF= 2600.\nLIMITS\nFOO= 3\nEOF\n")
        self.assertEqual(body["exit_status"], 2)
        errors = body["input_errors"]
        diam = [e for e in errors if e["input"] == "DIAM"]
        self.assertEqual(len(diam), 1, errors)
        self.assertIn("OUTSIDE ITS RANGE", diam[0]["message"])
        self.assertTrue(any(e["input"] is None and "FOO" in e["message"] for e in errors), errors)

    def test_bad_requests_are_refused_and_the_server_serves_on(self):
        port = self.server.port
        ok_run = run(self.server, example("default-analysis"))["id"]
        host = {"Host": "127.0.0.1:%d" % port}
        cases = [  # what, method, path, body, headers, send the token, expected status
            ("foreign Host", "GET", "/api/schema", None, {"Host": "evil.example:%d" % port}, True, 403),
            ("Host without the port", "GET", "/", None, {"Host": "127.0.0.1"}, True, 403),
            ("Host of another port", "GET", "/", None, {"Host": "localhost:%d" % (port + 1)}, True, 403),
            ("POST from another site", "POST", "/api/runs", {"input": "T\nEOF\n"},
             {"Origin": "http://evil.example"}, True, 403),
            ("POST from a null origin", "POST", "/api/runs", {"input": "T\nEOF\n"},
             {"Origin": "null"}, True, 403),
            ("no token", "GET", "/api/schema", None, {}, False, 401),
            ("wrong token", "GET", "/api/schema", None, {"X-Helixor-Token": "0" * 32}, False, 401),
            ("token for a run without it", "POST", "/api/runs", {"input": "T\nEOF\n"}, {}, False, 401),
            ("unknown run", "GET", "/api/runs/0123456789abcdef", None, {}, True, 404),
            ("malformed run id", "GET", "/api/runs/xyz", None, {}, True, 404),
            ("unknown run's file", "GET", "/api/runs/0123456789abcdef/files/OUTPUT", None, {}, True, 404),
            ("name outside the table", "GET", "/api/runs/%s/files/CMakeLists.txt" % ok_run, None, {}, True, 404),
            ("path with ..", "GET", "/api/runs/%s/files/../../../../etc/passwd" % ok_run, None, {}, True, 404),
            ("encoded ..", "GET", "/api/runs/%s/files/..%%2F..%%2Fetc%%2Fpasswd" % ok_run, None, {}, True, 404),
            ("page path with ..", "GET", "/page/../../CMakeLists.txt", None, {}, True, 404),
            ("body not JSON", "POST", "/api/runs", "garbage{", {}, True, 400),
            ("input not text", "POST", "/api/runs", {"input": 3}, {}, True, 400),
            ("no input", "POST", "/api/runs", {"title": "x"}, {}, True, 400),
            ("oversized body", "POST", "/api/runs", json.dumps({"input": "x" * (1 << 20)}), {}, True, 413),
        ]
        for what, method, path, body, headers, token, expected in cases:
            with self.subTest(what):
                h = dict(host)
                h.update(headers)
                status, _, _ = self.server.request(method, path, body, h, token=token)
                self.assertEqual(status, expected)
        # Garbage in place of HTTP.
        with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
            s.sendall(b"\x00\x01\x02 not http at all\r\n\r\n")
            self.assertRegex(s.recv(100), rb"^HTTP/1\.[01] 4\d\d")
        # The server still answers, and to localhost:PORT and a same-site POST too.
        status, _, _ = self.server.request("GET", "/api/schema", headers={"Host": "localhost:%d" % port})
        self.assertEqual(status, 200)
        status, _ = self.server.json("POST", "/api/runs", {"input": example("default-analysis")},
                                     headers={"Origin": "http://localhost:%d" % port})
        self.assertEqual(status, 202)
        status, _, page = self.server.request("GET", "/", token=False)
        self.assertEqual(status, 200)
        self.assertIn(b"HELIXOR", page)

    def test_fifty_runs_from_ten_clients_give_the_console_figures(self):
        names = ["cafe-three-variables", "default-analysis", "geared-short-strip",
                 "induced-drag-analysis", "speed-four-variables"]
        expected = {n: figures(console_result(HELIXOR, example(n))) for n in names}

        def client(k):
            answers = []
            for i in range(5):
                name = names[(k + i) % len(names)]
                start = time.monotonic()
                body = run(self.server, example(name))
                answers.append((name, body, time.monotonic() - start))
            return answers

        start = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(10) as pool:
            answers = [a for part in pool.map(client, range(10)) for a in part]
        elapsed = time.monotonic() - start
        self.assertEqual(len(answers), 50)
        for name, body, _ in answers:
            self.assertEqual(body["state"], "done", name)
            self.assertEqual(figures(body["result"]), expected[name], name)
        slowest = max(seconds for _, _, seconds in answers)
        print("\nload: 50 runs from 10 clients in %.2f s: %.1f runs/s, slowest answer %.3f s"
              % (elapsed, 50 / elapsed, slowest))
        status, _, _ = self.server.request("GET", "/api/schema")
        self.assertEqual(status, 200)


class ExitTest(unittest.TestCase):
    def test_signals_end_the_server_with_their_statuses(self):
        for sig, expected in [(signal.SIGINT, 130), (signal.SIGTERM, 143)]:
            with self.subTest(signal=sig):
                server = Server(HELIXOR)
                scratch = server.scratch
                run(server, example("default-analysis"))
                runs = [d for d in os.listdir(scratch) if d.startswith("helixor-serve-")]
                self.assertEqual(len(runs), 1)
                server.process.send_signal(sig)
                self.assertEqual(server.process.wait(timeout=30), expected)
                # The session's run directories go with the server.
                self.assertEqual([d for d in os.listdir(scratch) if d.startswith("helixor-serve-")], [])
                server.stop()

    def test_serve_help_names_the_default_port(self):
        import subprocess
        out = subprocess.run([HELIXOR, "serve", "--help"], capture_output=True, text=True)
        self.assertEqual(out.returncode, 0)
        self.assertIn("8642", out.stdout)
        for args in (["--port", "x"], ["--port", "70000"], ["/no/such/directory"]):
            with self.subTest(args=args):
                out = subprocess.run([HELIXOR, "serve"] + args, capture_output=True, text=True)
                self.assertEqual(out.returncode, 2)

    def test_the_console_program_carries_no_server(self):
        import subprocess
        libraries = subprocess.run(["ldd", os.path.realpath(HELIXOR)], capture_output=True, text=True).stdout
        self.assertIn("libc.so", libraries)
        self.assertNotIn("httplib", libraries)
        server = os.path.join(os.path.dirname(os.path.realpath(HELIXOR)), "helixor-serve")
        self.assertIn("httplib", subprocess.run(["ldd", server], capture_output=True, text=True).stdout)

    def test_a_port_in_use_is_reported(self):
        import subprocess
        server = Server(HELIXOR)
        try:
            out = subprocess.run([HELIXOR, "serve", "--port", str(server.port)],
                                 capture_output=True, text=True, timeout=30)
            self.assertEqual(out.returncode, 1)
            self.assertIn("cannot listen on 127.0.0.1:%d" % server.port, out.stderr)
        finally:
            server.stop()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
