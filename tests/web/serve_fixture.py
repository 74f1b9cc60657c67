"""Starts `helixor serve` on a free port for a test and stops it again."""
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import urllib.parse
import http.client


class Server:
    """A running `helixor serve`: its port, token and a small client."""

    def __init__(self, helixor, directory=None):
        self.scratch = tempfile.mkdtemp(prefix="helixor-web-test-")
        env = dict(os.environ, TMPDIR=self.scratch)
        self.process = subprocess.Popen(
            [helixor, "serve", "--port", "0", directory or self.scratch],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
        line = self.process.stdout.readline()
        match = re.search(r"http://127\.0\.0\.1:(\d+)/#token=([0-9a-f]+)", line)
        if not match:
            self.process.kill()
            raise RuntimeError("the server printed no address: " + line)
        self.url = match.group(0)
        self.port = int(match.group(1))
        self.token = match.group(2)

    def request(self, method, path, body=None, headers=None, token=True):
        """Returns (status, headers, body bytes)."""
        h = {"Host": "127.0.0.1:%d" % self.port}
        if token:
            h["X-Helixor-Token"] = self.token
        h.update(headers or {})
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        try:
            if isinstance(body, (dict, list)):
                body = json.dumps(body)
                h.setdefault("Content-Type", "application/json")
            connection.request(method, path, body=body, headers=h)
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def json(self, method, path, body=None, **kw):
        status, _, data = self.request(method, path, body, **kw)
        return status, json.loads(data) if data else None

    def stop(self, sig=signal.SIGINT):
        """Stops the server with sig; returns its exit status."""
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            status = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
        self.process.stdout.close()
        shutil.rmtree(self.scratch, ignore_errors=True)
        return status


def console_result(helixor, input_text):
    """RESULT.JSON of the console program run in batch mode on input_text."""
    directory = tempfile.mkdtemp(prefix="helixor-web-console-")
    try:
        with open(os.path.join(directory, "INPUT"), "w") as f:
            f.write(input_text)
        subprocess.run([helixor, "--batch", directory], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        with open(os.path.join(directory, "RESULT.JSON")) as f:
            return json.load(f)
    finally:
        shutil.rmtree(directory, ignore_errors=True)


# Keys that differ between two runs of the same INPUT: the clock.
CLOCK_KEYS = {"date", "time", "timestamp", "elapsed_s"}


def figures(result):
    """A RESULT.JSON without the clock's keys."""
    if isinstance(result, dict):
        return {k: figures(v) for k, v in result.items() if k not in CLOCK_KEYS}
    if isinstance(result, list):
        return [figures(v) for v in result]
    return result
