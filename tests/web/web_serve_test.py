#!/usr/bin/env python3
"""The browser build's server (scripts/web_serve.py) as a hostile client would try it: a compressed
sibling that links out of the build folder, a NUL in the path, a connection that sends nothing."""
import gzip
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "web_serve.py")


class WebServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="hl-web-serve-")
        cls.root = os.path.join(cls.dir, "root")
        os.makedirs(cls.root)
        secret = os.path.join(cls.dir, "secret.txt")
        with open(secret, "w") as f:
            f.write("outside the build folder")
        with open(os.path.join(cls.root, "index.html"), "w") as f:
            f.write("<!doctype html>")
        for name in ("pw.js", "app.js"):
            with open(os.path.join(cls.root, name), "w") as f:
                f.write("// " + name)
        os.symlink(secret, os.path.join(cls.root, "pw.js.gz"))
        with gzip.open(os.path.join(cls.root, "app.js.gz"), "wb") as f:
            f.write(b"// app.js")
        cls.server = subprocess.Popen(
            [sys.executable, SERVER, "--root", cls.root, "--port", "0", "--idle-timeout", "1"],
            stdout=subprocess.PIPE, text=True)
        line = cls.server.stdout.readline()  # "web: serving ROOT at http://127.0.0.1:PORT/"
        cls.base = line.strip().split(" at ")[1]
        cls.port = int(cls.base.rstrip("/").rsplit(":", 1)[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)
        shutil.rmtree(cls.dir)

    def get(self, path, gzip_ok=True):
        request = urllib.request.Request(self.base + path.lstrip("/"))
        if gzip_ok:
            request.add_header("Accept-Encoding", "gzip")
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, answer.headers.get("Content-Encoding"), answer.read()
        except urllib.error.HTTPError as error:
            return error.code, None, b""

    def test_answers(self):
        cases = [
            # path, status, encoding, body
            ("/app.js", 200, "gzip", gzip.compress(b"// app.js", mtime=0)),
            ("/pw.js", 200, None, b"// pw.js"),  # its .gz leads out of the folder: the plain file
            ("/%00", 400, None, b""),
            ("/pw.js%00.gz", 400, None, b""),
            ("/../secret.txt", 404, None, b""),
            ("/missing.js", 404, None, b""),
        ]
        for path, status, encoding, body in cases:
            with self.subTest(path=path):
                got_status, got_encoding, got_body = self.get(path)
                self.assertEqual(got_status, status)
                self.assertEqual(got_encoding, encoding)
                self.assertNotIn(b"outside the build folder", got_body)
                if encoding == "gzip":
                    self.assertEqual(gzip.decompress(got_body), gzip.decompress(body))
                elif status == 200:
                    self.assertEqual(got_body, body)
        self.assertEqual(self.get("/app.js")[0], 200, "the server goes on after every bad request")

    def test_an_idle_connection_is_closed(self):
        with socket.create_connection(("127.0.0.1", self.port), timeout=20) as idle:
            # A server that kept it open would leave recv to time out, which fails the test.
            self.assertEqual(idle.recv(1), b"", "the server closes a connection that sends nothing")
        self.assertEqual(self.get("/pw.js")[0], 200)


if __name__ == "__main__":
    unittest.main()
