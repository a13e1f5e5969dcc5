#!/usr/bin/env python3
"""Serves the browser build (build-web/) as a phone would load it: the right types for wasm and the
manifest, compressed answers (the .gz files scripts/web.sh made) when the browser takes them, and the
service worker and page always checked afresh, so that a new build is seen at the next start.

usage: web_serve.py [--root DIR] [--bind ADDRESS] [--port N] [--idle-timeout SECONDS]

Every file it serves, compressed or not, resolves (links followed) to a file inside the root; a
request naming a NUL byte is answered 400; a connection that sends nothing for the idle timeout is
closed, so that idle clients cannot hold the server's threads.
"""
import argparse
import http.server
import json
import os
import posixpath
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".ttf": "font/ttf",
    ".woff2": "font/woff2",
}
ALWAYS_FRESH = {"sw.js", "index.html", "manifest.webmanifest", ""}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    collector = ""  # " ORIGIN" of the collector the build's settings name, which the page may post to
    server_version = "hybridlab-web"

    def log_message(self, fmt, *args):
        if os.environ.get("HYBRIDLAB_WEB_LOG"):
            sys.stderr.write("web: " + fmt % args + "\n")

    def inside_root(self, name):
        """`name` under the root with every link followed, or None when that leaves the root or is
        no file."""
        full = os.path.realpath(os.path.join(self.root, name))
        if not full.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(full):
            return None
        return full

    def resolve(self):
        """The file asked for and its compressed sibling (or None), both inside the root; None when
        no such file is there: no path leaves the build folder."""
        path = urllib.parse.urlsplit(self.path).path
        path = posixpath.normpath(urllib.parse.unquote(path))
        parts = [p for p in path.split("/") if p and p not in (".", "..")]
        name = "/".join(parts) or "index.html"
        full = self.inside_root(name)
        return full, (self.inside_root(name + ".gz") if full else None), name

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        # No file name holds a NUL, and the file system's calls refuse one.
        if "\0" in urllib.parse.unquote(self.path):
            self.send_error(400, "bad request")
            return
        full, gz, name = self.resolve()
        if full is None:
            self.send_error(404, "not found")
            return
        zipped = gz is not None and "gzip" in self.headers.get("Accept-Encoding", "")
        body_path = gz if zipped else full
        size = os.path.getsize(body_path)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        fresh = posixpath.basename(name) in ALWAYS_FRESH
        self.send_header("Cache-Control", "no-cache" if fresh else "public, max-age=3600")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Content-Security-Policy",
                         "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
                         f"img-src 'self' data:; connect-src 'self'{self.collector}; object-src 'none'; base-uri 'none'")
        self.end_headers()
        if send_body:
            with open(body_path, "rb") as f:
                self.wfile.write(f.read())


class Server(http.server.ThreadingHTTPServer):
    # A page loads a few dozen files at once, and a test or a proxy far more: connections wait in
    # the queue instead of being refused and retried a second later.
    request_queue_size = 256
    daemon_threads = True


def collector_origin(root):
    """ ORIGIN of the build's analytics_url (settings.json), or "" when it names none that is sound."""
    try:
        with open(os.path.join(root, "settings.json"), encoding="utf-8") as f:
            url = urllib.parse.urlsplit(json.load(f).get("analytics_url", ""))
        origin = f"{url.scheme}://{url.netloc}"
    except (OSError, ValueError, AttributeError):
        return ""
    sound = url.scheme in ("http", "https") and re.fullmatch(r"[A-Za-z0-9.\-]+(:[0-9]+)?|\[[0-9A-Fa-f:.]+\](:[0-9]+)?", url.netloc)
    return " " + origin if sound else ""


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build of hybridlab.")
    parser.add_argument("--root", default="build-web")
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (0.0.0.0: every network)")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--idle-timeout", type=float, default=30.0,
                        help="seconds a connection may send nothing before it is closed (default 30)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit(f"web: no build in {args.root} (run scripts/web.sh)")
    Handler.root = args.root
    Handler.collector = collector_origin(args.root)
    Handler.timeout = args.idle_timeout  # the socket's timeout: an idle connection ends, its thread too
    server = Server((args.bind, args.port), Handler)
    host, port = server.server_address[:2]
    shown = "127.0.0.1" if host in ("0.0.0.0", "") else host
    print(f"web: serving {args.root} at http://{shown}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
