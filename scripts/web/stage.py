#!/usr/bin/env python3
"""Makes the web build's site: a folder any static host serves as it is.

Every file but the page (index.html) and its service worker (sw.js) is named
after its content's hash (name.0123456789.ext), so a host may cache it for
good and an update fetches exactly the files that changed. The files are
made light on the way:
  - pictures become WebP, with the PNG (optimised losslessly) kept as the
    fallback for browsers that cannot decode WebP: the smaller of a
    near-lossless one (no channel off by more than a few levels) and a lossy
    one that still looks the same (checked here against the PNG: its peak
    signal to noise and structural similarity, laid over black and over
    white, at their thresholds below);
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

usage: stage.py --program DIR --page DIR --res DIR --font FILE --wide-font FILE
                --first FILE --icons DIR --cache DIR --out DIR
Tools: cwebp, dwebp, optipng, oggenc, ImageMagick's compare and convert;
numpy for the lossy pictures' check."""

import argparse
import brotli
import concurrent.futures
import gzip
import hashlib
import json
import numpy
import os
import re
import shutil
import subprocess
import sys
import tempfile

HASH_LENGTH = 10
PICTURE_SETS = ("hd", "normal")
LANGUAGES = ("zh", "en")
# The most a channel of a near-lossless WebP picture may be off its PNG, in levels of 255.
NEAR_LOSSLESS_LEVEL = 40
MAX_CHANNEL_ERROR = 8
# A lossy WebP picture is taken at the first of these qualities where it
# looks the same as its PNG, laid over black and over white: its luma (what
# the eye sees sharply; lossy WebP halves the colour's resolution, as video
# does) has a peak signal to noise of at least LOSSY_MIN_PSNR dB and a mean
# structural similarity, in 11-pixel Gaussian windows, of at least LOSSY_MIN_SSIM.
LOSSY_QUALITIES = (90, 95)
LOSSY_MIN_PSNR = 42.0
LOSSY_MIN_SSIM = 0.995
# Vorbis quality for the sounds (-1 to 10): transparent for the game's
# synthesised 22 kHz mono sounds at about 40 kbit/s.
VORBIS_QUALITY = 2
JOBS = min(6, os.cpu_count() or 1)
# What a server should send compressed: everything but the already compressed pictures and sounds.
COMPRESSED_SIBLINGS = (".html", ".js", ".wasm", ".ttf", ".plist", ".wav", ".json", ".webmanifest")
RECIPE = (f"webp-nl{NEAR_LOSSLESS_LEVEL}-e{MAX_CHANNEL_ERROR};"
          f"webp-q{LOSSY_QUALITIES}-p{LOSSY_MIN_PSNR}-s{LOSSY_MIN_SSIM};png-o2;ogg-q{VORBIS_QUALITY};v1")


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


def rgba_pixels(path):
    """A picture's pixels as a height x width x 4 array of floats."""
    size = run("identify", "-format", "%w %h", path).stdout.split()
    width, height = int(size[0]), int(size[1])
    data = run("convert", path, "-depth", "8", "rgba:-").stdout
    return numpy.frombuffer(data, numpy.uint8).reshape(height, width, 4).astype(numpy.float64)


def gaussian_blur(plane, sigma=1.5, radius=5):
    taps = numpy.exp(-(numpy.arange(-radius, radius + 1) ** 2) / (2 * sigma * sigma))
    taps /= taps.sum()
    for axis in (0, 1):
        padding = [(0, 0), (0, 0)]
        padding[axis] = (radius, radius)
        padded = numpy.pad(plane, padding, mode="reflect")
        length = plane.shape[axis]
        plane = sum(t * numpy.take(padded, range(i, i + length), axis=axis) for i, t in enumerate(taps))
    return plane


def looks_the_same(original, decoded):
    """Whether `decoded` passes for `original` laid over black and over white:
    its luma's peak signal to noise and mean structural similarity at their thresholds."""
    for background in (0.0, 255.0):
        def luma(pixels):
            alpha = pixels[..., 3:4] / 255
            return (pixels[..., :3] * alpha + background * (1 - alpha)) @ numpy.array([0.299, 0.587, 0.114])
        la, lb = luma(original), luma(decoded)
        error = ((la - lb) ** 2).mean()
        if error > 0 and 10 * numpy.log10(255 * 255 / error) < LOSSY_MIN_PSNR:
            return False
        c1, c2 = (0.01 * 255) ** 2, (0.03 * 255) ** 2
        ma, mb = gaussian_blur(la), gaussian_blur(lb)
        va = gaussian_blur(la * la) - ma * ma
        vb = gaussian_blur(lb * lb) - mb * mb
        cov = gaussian_blur(la * lb) - ma * mb
        ssim = ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2))
        if ssim.mean() < LOSSY_MIN_SSIM:
            return False
    return True


def lossy_webp(png):
    """The lossy WebP at the first quality that looks the same as the PNG, or
    None when none does or it is not smaller. Transparent pixels keep their
    colour (-exact): a scaled picture's edges blend with it."""
    def work(src, out, folder):
        original = rgba_pixels(src)
        for quality in LOSSY_QUALITIES:
            run("cwebp", "-quiet", "-q", str(quality), "-m", "6", "-sharp_yuv", "-alpha_q", "100", "-exact",
                src, "-o", out)
            back = os.path.join(folder, "back.png")
            run("dwebp", "-quiet", out, "-o", back)
            if looks_the_same(original, rgba_pixels(back)):
                return read(out)
        return None
    made = with_temp_files(png, ".png", ".webp", work)
    return made if made is not None and len(made) < len(png) else None


def smallest_webp(png, cache):
    made = [w for w in (cache.get(png, "webp", near_lossless_webp), cache.get(png, "webp-lossy", lossy_webp)) if w]
    return min(made, key=len) if made else None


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
                webp = smallest_webp(data, cache)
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


def face_characters(path):
    """The characters beyond printable ASCII that the face at `path` draws."""
    from fontTools.ttLib import TTFont
    return "".join(sorted(chr(c) for c in TTFont(path).getBestCmap() if c > 0x7E))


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
    for option in ("--program", "--page", "--res", "--font", "--wide-font", "--first", "--icons", "--cache", "--out"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    for tool in ("cwebp", "dwebp", "optipng", "oggenc", "compare", "convert", "identify"):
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
    # The face cut to the game's texts, with the characters it has beyond
    # ASCII (the page fetches the wide one for a name that needs more).
    font_name = os.path.basename(args.font)
    wide_name = os.path.splitext(font_name)[0] + "-wide" + os.path.splitext(font_name)[1]
    files["font"] = {font_name: {"url": site.put("res/font", font_name, read(args.font)),
                                 "wide": site.put("res/font", wide_name, read(args.wide_font)),
                                 "chars": face_characters(args.font)}}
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
    # What page.js links once the game has drawn.
    links = {"manifest": manifest_url, "apple-touch-icon": touch_icon}
    table = {"program": program, "files": files, "shell": sorted(set(shell)), "links": links,
             "page": digest(html.encode())}
    version = digest(json.dumps(table, sort_keys=True).encode())[:HASH_LENGTH]
    table["version"] = version
    table_json = json.dumps(table, ensure_ascii=False, separators=(",", ":"), sort_keys=True)

    for name, url in scripts.items():
        html = replace_reference(html, name, url)
    html = replace_reference(html, "favicon.png", favicon)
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
