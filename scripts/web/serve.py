#!/usr/bin/env python3
"""Serves the web build's site folder on 127.0.0.1 the way a static host
should: compressed for browsers that accept it (the brotli or gzip sibling
the build wrote beside a file, else gzip made here and kept in memory), the
wasm as application/wasm, files whose names carry their
content's hash cached for a year, the page, the worker and every other
name revalidated on each use (with an ETag, so an unchanged file costs a
304).

usage: serve.py FOLDER [--port N] [--ready-file F]
Prints the page's address once it listens; --ready-file also writes it there."""

import argparse
import gzip
import hashlib
import http.server
import os
import re
import sys
import threading

# Compressed here when the build wrote no sibling for them.
COMPRESSIBLE = {".html", ".js", ".wasm", ".json", ".webmanifest", ".wav", ".ttc", ".ttf", ".css", ".svg",
                ".plist"}
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".ttc": "font/collection", ".ttf": "font/ttf",
         ".wav": "audio/wav", ".mp3": "audio/mpeg", ".ogg": "audio/ogg", ".png": "image/png",
         ".webp": "image/webp", ".ico": "image/x-icon", ".plist": "application/xml"}
# name.0123456789.ext: the build names a file after its content's hash.
HASHED = re.compile(r"\.[0-9a-f]{10}\.[A-Za-z0-9]+$")
LONG_CACHE = "public, max-age=31536000, immutable"


class Traffic:
    """What the server sent since the last reset: requests and bytes on the
    wire (status line, headers and body), for tests that count a visit."""

    def __init__(self):
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        with self.lock:
            self.requests = 0
            self.bytes = 0
            self.paths = []

    def add(self, path, sent):
        with self.lock:
            self.requests += 1
            self.bytes += sent
            self.paths.append(path)

    def snapshot(self):
        with self.lock:
            return {"requests": self.requests, "bytes": self.bytes, "paths": list(self.paths)}


class CountingWriter:
    def __init__(self, raw):
        self.raw = raw
        self.sent = 0

    def write(self, data):
        self.sent += len(data)
        return self.raw.write(data)

    def flush(self):
        self.raw.flush()

    def __getattr__(self, name):
        return getattr(self.raw, name)


class Handler(http.server.SimpleHTTPRequestHandler):
    # Files as read and compressed, by (path, mtime, size): (body, gzipped body, ETag).
    files = {}
    lock = threading.Lock()
    traffic = Traffic()

    def log_message(self, *args):
        pass

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def setup(self):
        super().setup()
        self.wfile = CountingWriter(self.wfile)

    def handle_one_request(self):
        self.wfile.sent = 0
        super().handle_one_request()
        if self.wfile.sent:
            self.traffic.add(getattr(self, "path", ""), self.wfile.sent)

    @classmethod
    def loaded(cls, path):
        stat = os.stat(path)
        key = (os.path.abspath(path), stat.st_mtime_ns, stat.st_size)
        with cls.lock:
            entry = cls.files.get(key)
            if entry is None:
                with open(path, "rb") as f:
                    body = f.read()
                compress = os.path.splitext(path)[1] in COMPRESSIBLE and not os.path.isfile(path + ".gz")
                zipped = gzip.compress(body, compresslevel=9) if compress else None
                entry = (body, zipped, '"' + hashlib.sha256(body).hexdigest()[:20] + '"')
                cls.files[key] = entry
        return entry

    def accepts(self, coding):
        codings = [c.split(";")[0].strip() for c in self.headers.get("Accept-Encoding", "").split(",")]
        return coding in codings

    def send_file(self, head_only):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            self.send_error(404, "not found")
            return
        body, zipped, etag = self.loaded(path)
        coding = None
        for suffix, name in ((".br", "br"), (".gz", "gzip")):
            if os.path.isfile(path + suffix) and self.accepts(name):
                zipped, coding = self.loaded(path + suffix)[0], name
                break
        if coding is None and zipped is not None and self.accepts("gzip"):
            coding = "gzip"
        cache = LONG_CACHE if HASHED.search(os.path.basename(path)) else "no-cache"
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", cache)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Cache-Control", cache)
        self.send_header("ETag", etag)
        if zipped is not None or os.path.isfile(path + ".gz"):
            self.send_header("Vary", "Accept-Encoding")
        if coding is not None:
            body = zipped
            self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head_only:
            self.wfile.write(body)

    def do_GET(self):
        self.send_file(False)

    def do_HEAD(self):
        self.send_file(True)


def precompress(folder):
    """Reads and compresses every file once, so that no first request waits for it."""
    for base, _, names in os.walk(folder):
        for name in names:
            Handler.loaded(os.path.join(base, name))


def make_server(folder, port, host="127.0.0.1"):
    """A threading server for FOLDER on host:port (0: any free port)."""
    root = os.path.abspath(folder)
    precompress(root)
    handler = lambda *a, **k: Handler(*a, directory=root, **k)  # noqa: E731
    return http.server.ThreadingHTTPServer((host, port), handler)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8040)
    parser.add_argument("--ready-file")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"serve: no index.html in {args.folder} (build it with scripts/build web)")
    server = make_server(args.folder, args.port)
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
