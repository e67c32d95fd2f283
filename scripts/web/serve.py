#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1: static files, gzip-compressed for
browsers that accept it (kept compressed in memory), never cached stale.

usage: serve.py FOLDER [--port N] [--ready-file F]
Prints the page's address once it listens; --ready-file also writes it there."""

import argparse
import gzip
import http.server
import os
import sys
import threading

COMPRESSIBLE = {".html", ".js", ".wasm", ".json", ".wav", ".ttc", ".ttf", ".css"}
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".json": "application/json",
         ".ttc": "font/collection", ".wav": "audio/wav", ".mp3": "audio/mpeg", ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    compressed = {}
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def end_headers(self):
        # The page and its files change with each build.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    @classmethod
    def compressed_body(cls, path):
        stat = os.stat(path)
        key = (os.path.abspath(path), stat.st_mtime_ns, stat.st_size)
        with cls.lock:
            body = cls.compressed.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = gzip.compress(f.read(), compresslevel=6)
                cls.compressed[key] = body
        return body

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if ext not in COMPRESSIBLE or "gzip" not in self.headers.get("Accept-Encoding", "") \
                or not os.path.isfile(path):
            return super().do_GET()
        body = self.compressed_body(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def precompress(folder):
    """Compresses every compressible file once, so that no first request waits for it."""
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            if os.path.splitext(name)[1] in COMPRESSIBLE:
                Handler.compressed_body(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8040)
    parser.add_argument("--ready-file")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"serve: no index.html in {args.folder} (build it with scripts/build web)")
    os.chdir(args.folder)
    precompress(".")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    address = f"http://127.0.0.1:{server.server_address[1]}/"
    print(f"Orchard's web build is served at {address}", flush=True)
    if args.ready_file:
        with open(args.ready_file, "w") as f:
            f.write(address)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
