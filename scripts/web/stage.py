#!/usr/bin/env python3
"""Makes the web build's site: a folder any static host serves as it is.

Every file but the page (index.html) and its service worker (sw.js) is named
after its content's hash (name.0123456789.ext), so a host may cache it for
good and an update fetches exactly the files that changed. The files are
made light on the way:
  - pictures with transparency become near-lossless WebP (no channel off by
    more than a few levels, checked here against the PNG), with the PNG kept
    as the fallback for browsers that cannot decode WebP; opaque pictures stay
    PNG, optimised losslessly;
  - sounds become Ogg Vorbis where that is smaller over the wire than the
    compressed WAV; very short effects stay WAV;
  - the program, the face and the sheet descriptions are copied as they are;
  - every file a server should compress also gets its brotli (.br) and gzip
    (.gz) forms beside it, made once at the highest levels, for hosts that
    serve such siblings (scripts/web/serve.py does).
The page finds every file through the table written into index.html and
sw.js: logical name (what the game opens) -> hashed URL, per folder, with the
pictures the title menu needs first. A set's folder per language (hd/zh/,
hd/en/: the captioned pictures and sheet parts) is listed by its files
("zh/img_menu.png"), each marked with its language: the page fetches only
the language the game speaks.

usage: stage.py --program DIR --page DIR --res DIR --font FILE --first FILE
                --icons DIR --cache DIR --out DIR
Tools: cwebp, dwebp, optipng, oggenc, and ImageMagick's compare."""

import argparse
import brotli
import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HASH_LENGTH = 10
PICTURE_SETS = ("hd", "normal")
LANGUAGES = ("zh", "en")
# The most a channel of a WebP picture may be off its PNG, in levels of 255.
NEAR_LOSSLESS_LEVEL = 60
MAX_CHANNEL_ERROR = 4
# Vorbis quality for the sounds (-1 to 10): transparent for the game's
# synthesised 22 kHz mono sounds at about 40 kbit/s.
VORBIS_QUALITY = 2
JOBS = min(6, os.cpu_count() or 1)
# What a server should send compressed: everything but the already compressed pictures and sounds.
COMPRESSED_SIBLINGS = (".html", ".js", ".wasm", ".ttf", ".plist", ".wav", ".json", ".webmanifest")
RECIPE = f"webp-nl{NEAR_LOSSLESS_LEVEL}-e{MAX_CHANNEL_ERROR};png-o2;ogg-q{VORBIS_QUALITY};v1"


def digest(data):
    return hashlib.sha256(data).hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def run(*command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError(f"{command[0]} failed on {command[-1]}: {done.stderr.decode(errors='replace')[-400:]}")
    return done


class Cache:
    """Converted files by the digest of what they were made from and how, so
    that a rebuild converts only the pictures and sounds that changed."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)

    def get(self, source, kind, make):
        key = digest((RECIPE + kind).encode() + source)
        path = os.path.join(self.folder, key[:2], key)
        if not os.path.exists(path):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            data = make(source)
            with tempfile.NamedTemporaryFile(dir=os.path.dirname(path), delete=False) as f:
                f.write(data if data is not None else b"")
            os.replace(f.name, path)
        data = read(path)
        return data if data else None  # an empty entry: the conversion was not worth it


def with_temp_files(source, suffix, out_suffix, work):
    with tempfile.TemporaryDirectory(prefix="orchard-stage-") as folder:
        src = os.path.join(folder, "in" + suffix)
        out = os.path.join(folder, "out" + out_suffix)
        with open(src, "wb") as f:
            f.write(source)
        return work(src, out, folder)


def has_alpha(png):
    # The IHDR chunk's colour type: 4 (grey + alpha) and 6 (RGBA) carry transparency.
    return len(png) > 25 and png[25] in (4, 6)


def optimised_png(png):
    def work(src, out, _):
        run("optipng", "-quiet", "-o2", "-strip", "all", "-out", out, src)
        return read(out)
    made = with_temp_files(png, ".png", ".png", work)
    return made if len(made) < len(png) else png


def near_lossless_webp(png):
    """The WebP, or None when it is not smaller or strays too far from the PNG."""
    def work(src, out, folder):
        run("cwebp", "-quiet", "-near_lossless", str(NEAR_LOSSLESS_LEVEL), "-z", "9", "-exact", src, "-o", out)
        back = os.path.join(folder, "back.png")
        run("dwebp", "-quiet", out, "-o", back)
        measured = subprocess.run(["compare", "-metric", "PAE", src, back, "null:"],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # compare prints "absolute (fraction)" and exits 1 when the pictures differ at all.
        match = re.search(r"\(([0-9.e+-]+)\)", measured.stderr.decode())
        if measured.returncode > 1 or not match:
            raise RuntimeError(f"compare failed: {measured.stderr.decode()[-300:]}")
        if float(match.group(1)) * 255 > MAX_CHANNEL_ERROR + 0.5:
            return None
        return read(out)
    made = with_temp_files(png, ".png", ".webp", work)
    return made if made is not None and len(made) < len(png) else None


def vorbis(wav):
    """The Ogg Vorbis form, or None when the WAV costs less over the wire."""
    def work(src, out, _):
        run("oggenc", "-Q", "-q", str(VORBIS_QUALITY), "-o", out, src)
        return read(out)
    made = with_temp_files(wav, ".wav", ".ogg", work)
    return made if len(made) < len(gzip.compress(wav, 9)) else None


class Site:
    def __init__(self, out):
        self.out = out
        self.written = set()

    def put(self, folder, name, data):
        """Writes `data` as folder/stem.HASH.ext and returns that URL."""
        stem, ext = os.path.splitext(name)
        url = "/".join(p for p in (folder, f"{stem}.{digest(data)[:HASH_LENGTH]}{ext}") if p)
        path = os.path.join(self.out, url)
        if url not in self.written:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            self.written.add(url)
        return url

    def put_plain(self, name, data):
        with open(os.path.join(self.out, name), "wb") as f:
            f.write(data)


def compressible(folder):
    return [os.path.join(base, name) for base, _, names in os.walk(folder) for name in names
            if os.path.splitext(name)[1] in COMPRESSED_SIBLINGS]


def write_siblings(path, cache):
    """path.br and path.gz, unless they would not be smaller."""
    data = read(path)
    for suffix, make in ((".br", lambda d: brotli.compress(d, quality=11)),
                         (".gz", lambda d: gzip.compress(d, 9, mtime=0))):
        packed = cache.get(data, suffix, make)
        if packed is not None and len(packed) < len(data):
            with open(path + suffix, "wb") as f:
                f.write(packed)


def language_of(name):
    """"en" for "en/img_menu.png": the set's folder per language."""
    folder = name.split("/")[0] if "/" in name else None
    return folder if folder in LANGUAGES else None


def set_files(folder):
    """The files of a picture set, its language folders' as "zh/NAME"."""
    names = []
    for entry in sorted(os.listdir(folder)):
        if os.path.isdir(os.path.join(folder, entry)):
            if entry not in LANGUAGES:
                raise RuntimeError(f"{folder}/{entry}: a folder of no known language ({', '.join(LANGUAGES)})")
            names += [f"{entry}/{name}" for name in sorted(os.listdir(os.path.join(folder, entry)))]
        else:
            names.append(entry)
    return names


def stage_pictures(site, cache, res, pool):
    table = {}
    for folder in PICTURE_SETS:
        names = set_files(os.path.join(res, folder))

        def one(name, folder=folder):
            data = read(os.path.join(res, folder, name))
            entry = {}
            where = "/".join(["res", folder] + name.split("/")[:-1])
            base = name.split("/")[-1]
            if name.endswith(".png"):
                png = cache.get(data, "png", optimised_png)
                webp = cache.get(data, "webp", near_lossless_webp) if has_alpha(data) else None
                entry["url"] = site.put(where, base, png)
                if webp is not None:
                    entry["webp"] = site.put(where, os.path.splitext(base)[0] + ".webp", webp)
            else:
                entry["url"] = site.put(where, base, data)
            language = language_of(name)
            if language:
                entry["lang"] = language
            return name, entry

        table[folder] = dict(pool.map(one, names))
    return table


def stage_sounds(site, cache, res, pool):
    def one(name):
        data = read(os.path.join(res, "sound", name))
        if name.endswith(".wav"):
            ogg = cache.get(data, "ogg", vorbis)
            if ogg is not None:
                return name, {"url": site.put("res/sound", os.path.splitext(name)[0] + ".ogg", ogg)}
        return name, {"url": site.put("res/sound", name, data)}
    return dict(pool.map(one, sorted(os.listdir(os.path.join(res, "sound")))))


def manifest(icons):
    return {
        "name": "果园 Orchard",
        "short_name": "果园",
        "description": "点击三个或更多相同的水果消除它们 · Tap three or more matching fruit to clear them",
        "lang": "zh-CN",
        "start_url": "./",
        "scope": "./",
        "id": "./",
        "display": "standalone",
        "orientation": "portrait",
        # The icon's dark green rim, and the page's loading view behind it.
        "theme_color": "#2d6b16",
        "background_color": "#1b3a1b",
        "icons": icons,
    }


def replace_reference(html, name, url):
    pattern = r'((?:src|href)=")' + re.escape(name) + '"'
    if not re.search(pattern, html):
        raise RuntimeError(f"index.html does not refer to {name}")
    return re.sub(pattern, lambda m: m.group(1) + url + '"', html)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--page", "--res", "--font", "--first", "--icons", "--cache", "--out"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    for tool in ("cwebp", "dwebp", "optipng", "oggenc", "compare"):
        if shutil.which(tool) is None:
            sys.exit(f"stage: {tool} is missing (scripts/setup web installs it)")
    staging = args.out + ".new"
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(staging)
    site = Site(staging)
    cache = Cache(args.cache)

    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        files = stage_pictures(site, cache, args.res, pool)
        files["sound"] = stage_sounds(site, cache, args.res, pool)
    font_name = os.path.basename(args.font)
    files["font"] = {font_name: {"url": site.put("res/font", font_name, read(args.font))}}
    with open(args.first) as f:
        files["first"] = json.load(f)

    program = {
        "js": site.put("", "orchard.js", read(os.path.join(args.program, "orchard.js"))),
        "wasm": site.put("", "orchard.wasm", read(os.path.join(args.program, "orchard.wasm"))),
    }
    icon_files = sorted(os.listdir(args.icons))
    icon_urls = {name: site.put("icons", name, read(os.path.join(args.icons, name))) for name in icon_files}
    icons = []
    for name, url in icon_urls.items():
        match = re.search(r"-(maskable-)?(\d+)\.png$", name)
        if match and int(match.group(2)) >= 192:
            icons.append({"src": url, "sizes": f"{match.group(2)}x{match.group(2)}", "type": "image/png",
                          "purpose": "maskable" if match.group(1) else "any"})
    favicon = next(url for name, url in icon_urls.items() if name.endswith("-32.png"))
    touch_icon = next(url for name, url in icon_urls.items() if name.endswith("-192.png") and "maskable" not in name)
    manifest_url = site.put("", "app.webmanifest",
                            json.dumps(manifest(icons), ensure_ascii=False, indent=1).encode())
    # The page's own scripts (all but the worker), in the order index.html loads them.
    scripts = {name: site.put("", name, read(os.path.join(args.page, name)))
               for name in sorted(os.listdir(args.page)) if name.endswith(".js") and name != "sw.js"}
    html = read(os.path.join(args.page, "index.html")).decode()

    # The shell: what every start needs whatever the phone, precached by the worker.
    shell = ["./", program["js"], program["wasm"], manifest_url, favicon, touch_icon] + list(scripts.values())
    shell += [entry["url"] for entry in files["font"].values()]
    shell += [entry["url"] for entry in files["sound"].values()]
    shell += [icon["src"] for icon in icons]
    # The version changes with any file, the page's own text included.
    table = {"program": program, "files": files, "shell": sorted(set(shell)), "page": digest(html.encode())}
    version = digest(json.dumps(table, sort_keys=True).encode())[:HASH_LENGTH]
    table["version"] = version
    table_json = json.dumps(table, ensure_ascii=False, separators=(",", ":"), sort_keys=True)

    for name, url in scripts.items():
        html = replace_reference(html, name, url)
    html = replace_reference(html, "app.webmanifest", manifest_url)
    html = replace_reference(html, "favicon.png", favicon)
    html = replace_reference(html, "apple-touch-icon.png", touch_icon)
    # The program is wanted first and is the largest file: its download
    # starts with the page's, not after the page's scripts ran.
    preload = (f'<link rel="preload" href="{program["js"]}" as="script">\n'
               f'<link rel="preload" href="{program["wasm"]}" as="fetch" type="application/wasm" crossorigin>\n')
    if "</head>" not in html:
        raise RuntimeError("index.html has no </head>")
    html = html.replace("</head>", preload + "</head>", 1)
    if "/*ORCHARD_FILES*/" not in html:
        raise RuntimeError("index.html has no /*ORCHARD_FILES*/ for the file table")
    html = html.replace("/*ORCHARD_FILES*/", "var OrchardFiles = " + table_json.replace("</", "<\\/") + ";")
    site.put_plain("index.html", html.encode())

    worker = read(os.path.join(args.page, "sw.js")).decode()
    if "/*ORCHARD_FILES*/" not in worker:
        raise RuntimeError("sw.js has no /*ORCHARD_FILES*/ for the file table")
    site.put_plain("sw.js", worker.replace("/*ORCHARD_FILES*/", "var OrchardFiles = " + table_json + ";").encode())

    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        list(pool.map(lambda path: write_siblings(path, cache), compressible(staging)))

    # Swapped in whole: a server never serves a half-written site.
    old = args.out + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(args.out):
        os.rename(args.out, old)
    os.rename(staging, args.out)
    shutil.rmtree(old, ignore_errors=True)
    total = sum(os.path.getsize(os.path.join(b, n)) for b, _, ns in os.walk(args.out) for n in ns)
    print(f"stage: {args.out}: version {version}, {len(site.written) + 2} files, {total / 1e6:.2f} MB")


if __name__ == "__main__":
    main()
