#!/usr/bin/python3
"""What the web build costs in headless Chromium at two phone shapes: for each
screen at rest (the title menu, the hub, the level map, level 5's play, the
play paused) and while playing (a cell tapped every 0.25 s), the CPU of all
the browser's processes, the frames the game drew, the game's work per
frame (mean, p95 and max in ms over every animation frame, drawn or not) and
whether its sound runs (only a touch lets a page start it, so the screens
reached by touch also pay for the music).

usage: bench/web_bench.py [SITE_DIR] [--seconds N] [--retain texture|canvas|none]
                          [--phones 390x844@3,360x640@2] [--screens menu,hub,...] [--floor]

SITE_DIR defaults to build-web/site beside this folder. --retain picks how the
canvas keeps the last frame for a frame drawn in part (the page's ?retain=).
--floor first measures what the same browser costs with no game at all, as a
scale for the figures: a bare page with a WebGL canvas of the phone's size
at rest ("idle"), the same page running an animation frame every frame and
drawing nothing ("awake"), and drawing a 60x60 pixel square every frame
("square"): any screen that changes every frame costs at least that here.
Without Chromium, its driver or python3-selenium it says so and skips. The
page is served by scripts/web/serve.py on 127.0.0.1."""

import argparse
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CHROMIUM = os.environ.get("ORCHARD_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("ORCHARD_CHROMEDRIVER", "/usr/bin/chromedriver")
SCREENS = ["menu", "hub", "map", "play", "paused", "playing"]
WAIT_SECONDS = 60


def skip(why):
    print(f"web_bench: skipped: {why}")
    sys.exit(0)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.actions import interaction
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.pointer_input import PointerInput
except ImportError:
    skip("python3-selenium is not installed (apt-get install python3-selenium)")

sys.path.insert(0, os.path.join(ROOT, "scripts", "web"))
import serve  # noqa: E402  (the project's own static server)


def ticks_of_tree(root_pid):
    """utime + stime of `root_pid` and every process below it, in clock ticks."""
    children = {}
    stats = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        pid = int(name)
        children.setdefault(int(fields[1]), []).append(pid)
        stats[pid] = int(fields[11]) + int(fields[12])
    total, todo = 0, [root_pid]
    while todo:
        pid = todo.pop()
        total += stats.get(pid, 0)
        todo.extend(children.get(pid, []))
    return total


class Phone:
    def __init__(self, base, width, height, ratio, profile):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for arg in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--use-angle=swiftshader",
                    "--enable-unsafe-swiftshader", "--no-first-run", "--disable-extensions",
                    "--user-data-dir=" + profile):
            options.add_argument(arg)
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": ratio, "touch": True},
            "userAgent": "Mozilla/5.0 (Linux; Android 13; Phone) AppleWebKit/537.36 (KHTML, like Gecko) "
                         "Mobile Safari/537.36",
        })
        self.service = Service(CHROMEDRIVER)
        self.driver = webdriver.Chrome(service=self.service, options=options)
        self.base = base

    def close(self):
        self.driver.quit()

    def probe(self, query):
        return self.driver.execute_script(
            "return (typeof Module !== 'undefined' && Module.calledRun && Module._orchard_web_probe)"
            " ? Module.ccall('orchard_web_probe', 'string', ['string'], [arguments[0]]) : '';", query)

    def wait_for(self, what, test):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            value = test()
            if value:
                return value
            time.sleep(0.05)
        raise RuntimeError(f"timed out waiting for {what}")

    def point_of(self, query):
        text = self.wait_for(query, lambda: self.probe(query))
        return tuple(float(v) for v in text.split())

    def tap(self, point):
        finger = PointerInput(interaction.POINTER_TOUCH, "finger")
        actions = ActionBuilder(self.driver, mouse=finger)
        actions.pointer_action.move_to_location(int(round(point[0])), int(round(point[1])))
        actions.pointer_action.pointer_down().pause(0.05).pointer_up()
        actions.perform()

    def settled(self):
        self.wait_for("the screen to settle", lambda: self.probe("settled") == "true")

    def press_to(self, frame, next_frame):
        """Taps `frame` until a node showing `next_frame` is on the screen."""
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            self.settled()
            self.tap(self.point_of("frame:" + frame))
            again = time.monotonic() + 1.5
            while time.monotonic() < again:
                if self.probe("frame:" + next_frame):
                    return
                time.sleep(0.05)
        raise RuntimeError(f"{frame} did not lead to {next_frame}")

    def browser_ticks(self):
        return ticks_of_tree(self.service.process.pid)


def reach(phone, screen):
    """Opens the page and goes to `screen` by touch, as a player would."""
    if screen in ("play", "paused", "playing"):
        phone.driver.get(phone.base + "&level=5")
        phone.point_of("cell:24")
        phone.settled()
        time.sleep(2.5)  # the board's entry
        if screen == "paused":
            phone.press_to("ui_zt.png", "ui_jxyx.png")
        return
    phone.driver.get(phone.base)
    phone.point_of("frame:btn_start.png")
    phone.settled()
    if screen in ("hub", "map"):
        phone.press_to("btn_start.png", "btn_main_start0.png")
    if screen == "map":
        phone.press_to("btn_main_start0.png", "guan1.png")


# The floor's page: a WebGL canvas of the phone's pixels, kept between frames as the game's is.
FLOOR_PAGE = """<!doctype html><meta name="viewport" content="width=device-width,initial-scale=1">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}canvas{width:100%;height:100%;display:block}</style>
<canvas></canvas><script>
var kind = location.hash.slice(1), canvas = document.querySelector("canvas"), frames = 0;
canvas.width = Math.round(innerWidth * devicePixelRatio);
canvas.height = Math.round(innerHeight * devicePixelRatio);
var gl = canvas.getContext("webgl2", {preserveDrawingBuffer: true, antialias: false});
gl.clearColor(0.2, 0.5, 0.2, 1);
gl.clear(gl.COLOR_BUFFER_BIT);
function frame() {
  frames++;
  if (kind === "square") {
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(frames % 100, 100, 60, 60);
    gl.clearColor(frames % 2, 0.5, 0.5, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.disable(gl.SCISSOR_TEST);
  }
  requestAnimationFrame(frame);
}
if (kind !== "idle") requestAnimationFrame(frame);
</script>"""
FLOOR = ["idle", "awake", "square"]


def measure_floor(phone, floor_base, kind, seconds):
    """The browser's CPU on the floor's page of `kind`, and its animation frames a second."""
    phone.driver.get(floor_base + "#" + kind)
    time.sleep(2.0)
    hz = os.sysconf("SC_CLK_TCK")
    count = "return typeof frames === 'number' ? frames : 0;"
    f0, t0, c0 = phone.driver.execute_script(count), time.monotonic(), phone.browser_ticks()
    time.sleep(seconds)
    f1, t1, c1 = phone.driver.execute_script(count), time.monotonic(), phone.browser_ticks()
    drawn = (f1 - f0) / (t1 - t0) if kind == "square" else 0.0
    return 100.0 * (c1 - c0) / hz / (t1 - t0), drawn, (f1 - f0) / (t1 - t0)


def measure(phone, screen, seconds):
    reach(phone, screen)
    phone.settled()
    time.sleep(2.0)  # the entry fades are not the screen at rest
    hz = os.sysconf("SC_CLK_TCK")
    phone.probe("frames")
    drawn0 = int(phone.probe("drawn") or 0)
    t0, c0 = time.monotonic(), phone.browser_ticks()
    if screen == "playing":
        end, i = t0 + seconds, 0
        while time.monotonic() < end:
            cell = (i * 17 + 5) % 49
            phone.tap(phone.point_of(f"cell:{cell}"))
            i += 1
            time.sleep(0.25)
    else:
        time.sleep(seconds)
    t1, c1 = time.monotonic(), phone.browser_ticks()
    drawn1 = int(phone.probe("drawn") or 0)
    count, mean, p95, worst = phone.probe("frames").split()
    cpu = 100.0 * (c1 - c0) / hz / (t1 - t0)
    # The music plays only once a touch let the page start sound: a screen reached by touch pays for it.
    sound = phone.driver.execute_script("return OrchardPage.audioState();")
    return (cpu, (drawn1 - drawn0) / (t1 - t0), int(count) / (t1 - t0), float(mean), float(p95), float(worst),
            sound)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--seconds", type=float, default=float(os.environ.get("REST_SECONDS", 10)))
    parser.add_argument("--retain", default="")
    parser.add_argument("--phones", default="390x844@3,360x640@2")
    parser.add_argument("--screens", default=",".join(SCREENS))
    parser.add_argument("--floor", action="store_true", help="first measure the browser with no game")
    args = parser.parse_args()
    for tool in (CHROMIUM, CHROMEDRIVER):
        if not shutil.which(tool):
            skip(f"{tool} is not installed (apt-get install chromium chromium-driver)")
    if not os.path.isfile(os.path.join(args.build, "index.html")):
        print(f"web_bench: no web site in {args.build} (scripts/build web makes build-web/site)", file=sys.stderr)
        sys.exit(1)

    root = os.path.abspath(args.build)
    serve.precompress(root)
    handler = lambda *a, **k: serve.Handler(*a, directory=root, **k)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/?retain={args.retain or 'default'}"
    floor_dir = tempfile.TemporaryDirectory(prefix="orchard-web-floor-")
    with open(os.path.join(floor_dir.name, "index.html"), "w") as f:
        f.write(FLOOR_PAGE)
    floor_handler = lambda *a, **k: serve.Handler(*a, directory=floor_dir.name, **k)  # noqa: E731
    floor_server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), floor_handler)
    threading.Thread(target=floor_server.serve_forever, daemon=True).start()
    floor_base = f"http://127.0.0.1:{floor_server.server_address[1]}/index.html"
    print(f"web_bench: {args.build}, retain {args.retain or 'default'}, {args.seconds:g} s a screen, "
          f"load {open('/proc/loadavg').read().split()[0]}")
    print(f"{'phone':<12} {'screen':<8} {'CPU %':>7} {'drawn/s':>8} {'frames/s':>9} {'work mean':>9} "
          f"{'p95 ms':>7} {'max ms':>7}  sound")
    for phone_spec in args.phones.split(","):
        size, ratio = phone_spec.split("@")
        width, height = (int(v) for v in size.split("x"))
        floor = FLOOR if args.floor else []
        for screen in floor + args.screens.split(","):
            with tempfile.TemporaryDirectory(prefix="orchard-web-bench-") as profile:
                phone = Phone(base, width, height, float(ratio), profile)
                try:
                    if screen in floor:
                        cpu, drawn, frames = measure_floor(phone, floor_base, screen, args.seconds)
                        print(f"{phone_spec:<12} {screen:<8} {cpu:7.1f} {drawn:8.1f} {frames:9.1f} "
                              f"{'(no game)':>9}", flush=True)
                        continue
                    cpu, drawn, frames, mean, p95, worst, sound = measure(phone, screen, args.seconds)
                    print(f"{phone_spec:<12} {screen:<8} {cpu:7.1f} {drawn:8.1f} {frames:9.1f} {mean:9.2f} "
                          f"{p95:7.2f} {worst:7.2f}  {sound}", flush=True)
                except RuntimeError as e:
                    print(f"{phone_spec:<12} {screen:<8} failed: {e}", flush=True)
                finally:
                    phone.close()
    server.shutdown()
    floor_server.shutdown()
    floor_dir.cleanup()


if __name__ == "__main__":
    main()
