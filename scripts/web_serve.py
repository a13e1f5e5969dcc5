#!/usr/bin/env python3
"""Serves the browser build (build-web/) as a phone would load it: the right types for wasm and the
manifest, compressed answers (the .gz files scripts/web.sh made) when the browser takes them, and the
service worker and page always checked afresh, so that a new build is seen at the next start.

usage: web_serve.py [--root DIR] [--bind ADDRESS] [--port N]
"""
import argparse
import http.server
import os
import posixpath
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
    server_version = "hybridlab-web"

    def log_message(self, fmt, *args):
        if os.environ.get("HYBRIDLAB_WEB_LOG"):
            sys.stderr.write("web: " + fmt % args + "\n")

    def resolve(self):
        """The file asked for, inside the root, or None: no path leaves the build folder."""
        path = urllib.parse.urlsplit(self.path).path
        path = posixpath.normpath(urllib.parse.unquote(path))
        parts = [p for p in path.split("/") if p and p not in (".", "..")]
        name = "/".join(parts) or "index.html"
        full = os.path.realpath(os.path.join(self.root, name))
        if not full.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(full):
            return None, name
        return full, name

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        full, name = self.resolve()
        if full is None:
            self.send_error(404, "not found")
            return
        gz = full + ".gz"
        zipped = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(gz)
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
                         "img-src 'self' data:; connect-src 'self'; object-src 'none'; base-uri 'none'")
        self.end_headers()
        if send_body:
            with open(body_path, "rb") as f:
                self.wfile.write(f.read())


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build of hybridlab.")
    parser.add_argument("--root", default="build-web")
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (0.0.0.0: every network)")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit(f"web: no build in {args.root} (run scripts/web.sh)")
    Handler.root = args.root
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    host, port = server.server_address[:2]
    shown = "127.0.0.1" if host in ("0.0.0.0", "") else host
    print(f"web: serving {args.root} at http://{shown}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
