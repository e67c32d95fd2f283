#!/usr/bin/env python3
"""Plays the web build in headless Chromium as a phone: at 360 x 640 and
414 x 896 with touch events, it loads the page, waits for the title menu,
taps start, opens level 1 and plays its lesson by touch to the end, reloads
the page and finds the lesson kept as done, and presses the browser's Back
to open the title's exit panel; then it damages the stored profile and finds
it set aside and a fresh one begun. Any console error fails it.

usage: browser_test.py BUILD_WEB_DIR [--shots DIR] [--figures FILE]

Chromium and its driver come from Debian (chromium, chromium-driver), the
driver's client from Debian's python3-selenium. Prints one line per phone
and the page's figures (bytes before the first frame, time to the title's
first frame, the game's frame time during the lesson's bomb chain)."""

import argparse
import json
import os
import sys
import tempfile
import threading
import time
import http.server

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402  (the project's own static server)

PHONES = [(360, 640), (414, 896)]
PIXEL_RATIO = 2
WAIT_SECONDS = 60
# The level-1 lesson: the marked group, the column of four that leaves a
# bomb, the bomb, and the closing card's tap.
LESSON = [(5, "teach11.png"), (23, "teach12.png"), (30, "teach13.png")]
CLOSING_TAP = 5


class Failure(Exception):
    pass


class Phone:
    def __init__(self, base, width, height, profile_dir):
        self.base = base
        self.errors = []
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ.get("ORCHARD_CHROMIUM", "/usr/bin/chromium")
        for arg in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--use-angle=swiftshader",
                    "--enable-unsafe-swiftshader", "--no-first-run", "--disable-extensions",
                    "--user-data-dir=" + profile_dir):
            options.add_argument(arg)
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": PIXEL_RATIO, "touch": True},
            "userAgent": "Mozilla/5.0 (Linux; Android 13; Phone) AppleWebKit/537.36 (KHTML, like Gecko) "
                         "Mobile Safari/537.36",
        })
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver_path = os.environ.get("ORCHARD_CHROMEDRIVER", "/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=Service(driver_path), options=options)
        self.driver.set_script_timeout(30)

    def close(self):
        self.driver.quit()

    def check_console(self):
        for entry in self.driver.get_log("browser"):
            if entry.get("level") == "SEVERE":
                self.errors.append(entry.get("message", ""))
        if self.errors:
            raise Failure("console error: " + " | ".join(self.errors))

    def probe(self, query):
        return self.driver.execute_script(
            "return (typeof Module !== 'undefined' && Module.calledRun && Module._orchard_web_probe)"
            " ? Module.ccall('orchard_web_probe', 'string', ['string'], [arguments[0]]) : '';", query)

    def wait_for(self, what, test, seconds=WAIT_SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.check_console()
            value = test()
            if value:
                return value
            time.sleep(0.05)
        raise Failure(f"timed out waiting for {what}")

    def point_of(self, query):
        text = self.wait_for(query, lambda: self.probe(query))
        x, y = (float(v) for v in text.split())
        return x, y

    def tap(self, point):
        """One finger down and up through the browser's touch events."""
        finger = PointerInput(interaction.POINTER_TOUCH, "finger")
        actions = ActionBuilder(self.driver, mouse=finger)
        actions.pointer_action.move_to_location(int(round(point[0])), int(round(point[1])))
        actions.pointer_action.pointer_down().pause(0.06).pointer_up()
        actions.perform()

    def tap_until(self, where, query, done=bool, tries=5):
        """Taps `where` until probing `query` satisfies `done`. A tap that
        comes while the board is still moving is refused by the game, as a
        player's would be; it is given again a few seconds later."""
        for _ in range(tries):
            self.tap(self.point_of(where))
            try:
                return self.wait_for(query, lambda: done(self.probe(query)), seconds=WAIT_SECONDS / tries)
            except Failure as e:
                if self.errors:
                    raise
                last = e
        raise last

    def open(self, query=""):
        self.driver.get(self.base + query)

    def shake_button_shown(self):
        return self.driver.execute_script("return !document.getElementById('shake').hidden;")

    def storage_idle(self):
        return self.driver.execute_script("return OrchardPage.storageBusy() === false;")

    def screenshot(self, path):
        if path:
            self.driver.save_screenshot(path)


def play(base, width, height, shots, figures):
    with tempfile.TemporaryDirectory(prefix="orchard-chromium-") as profile:
        phone = Phone(base, width, height, profile)
        try:
            size = f"{width}x{height}"
            started = time.monotonic()
            phone.open()
            start_button = phone.point_of("frame:btn_start.png")
            first = phone.wait_for("the first frame's figures",
                                   lambda: phone.driver.execute_script("return OrchardPage.firstFrame();"))
            figures[size] = {"bytes_before_first_frame": first["bytes"], "ms_to_first_frame": round(first["ms"])}
            time.sleep(1.0)  # the title's entry animations
            phone.screenshot(shots and os.path.join(shots, f"title-{size}.png"))

            if phone.shake_button_shown():
                raise Failure("the shake button shows on the title menu")
            if phone.driver.execute_script("return OrchardPage.audioState();") == "running":
                raise Failure("the sound started before any touch")
            phone.tap(start_button)
            phone.wait_for("the sound to start at the first touch",
                           lambda: phone.driver.execute_script("return OrchardPage.audioState();") == "running")
            phone.wait_for("the title menu to give way", lambda: phone.probe("frame:btn_start.png") == "")
            time.sleep(1.0)  # the cross-fade to the next screen
            phone.screenshot(shots and os.path.join(shots, f"next-{size}.png"))

            # Level 1 straight from the title, as the window's --level 1 opens it.
            phone.open("?level=1")
            phone.point_of("frame:teach10.png")
            time.sleep(1.0)  # the board's entry
            phone.screenshot(shots and os.path.join(shots, f"play-{size}.png"))
            # A desktop browser gives no motion: the play screen offers the shake button.
            phone.wait_for("the shake button on the play screen", phone.shake_button_shown)
            phone.probe("frames")
            for cell, next_card in LESSON:
                phone.tap_until(f"cell:{cell}", "frame:" + next_card)
                if next_card == "teach13.png":
                    count, mean, p95, worst = phone.probe("frames").split()
                    figures[size].update({"chain_frames": int(count), "chain_frame_ms_mean": float(mean),
                                          "chain_frame_ms_p95": float(p95), "chain_frame_ms_max": float(worst)})
            phone.tap_until(f"cell:{CLOSING_TAP}", "saved:t0_c", lambda answer: answer == "true")
            phone.wait_for("the save to reach the browser's storage", phone.storage_idle)

            # A reload starts from the browser's storage alone.
            phone.open()
            phone.point_of("frame:btn_start.png")
            if phone.probe("saved:t0_c") != "true":
                raise Failure("the finished lesson was lost in the reload")
            # The browser's Back is the phone's: on the title menu it opens the exit panel.
            if phone.probe("frame:qp_back.png"):
                raise Failure("the exit panel shows before Back was pressed")
            phone.driver.back()
            phone.point_of("frame:qp_back.png")
            phone.screenshot(shots and os.path.join(shots, f"back-{size}.png"))
            if not phone.driver.current_url.startswith(base):
                raise Failure("Back left the page")
            phone.open("?level=1")
            phone.point_of("cell:24")
            time.sleep(1.5)
            if phone.probe("frame:teach10.png"):
                raise Failure("level 1 shows its lesson again after the reload")

            # A damaged stored profile is set aside, kept, and a fresh one begins.
            phone.driver.get(phone.base)
            phone.point_of("frame:btn_start.png")
            phone.driver.execute_script(
                "Module.FS.writeFile('/save/profile.sqlite', 'this is no store');"
                "try { Module.FS.unlink('/save/profile.sqlite-wal'); } catch (e) {}"
                "OrchardPage.syncStorage();")
            phone.wait_for("the damaged file to reach the browser's storage", phone.storage_idle)
            phone.open()
            phone.point_of("frame:btn_start.png")
            kept = phone.driver.execute_script("return Module.FS.readdir('/save');")
            if not any(name.startswith("profile.sqlite.damaged") for name in kept):
                raise Failure(f"the damaged profile was not set aside (the save folder holds {kept})")
            if phone.probe("saved:t0_c") == "true":
                raise Failure("the fresh profile still has the old lesson done")
            phone.check_console()
            print(f"web: {size}: title, start, level 1's lesson by touch, reload: progress kept; Back; "
                  "damaged profile set aside "
                  f"({time.monotonic() - started:.1f} s)", flush=True)
        finally:
            phone.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--shots")
    parser.add_argument("--figures")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.build, "orchard.wasm")):
        sys.exit(f"web: no web build in {args.build} (scripts/build web makes it)")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    root = os.path.abspath(args.build)
    serve.precompress(root)
    handler = lambda *a, **k: serve.Handler(*a, directory=root, **k)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"

    figures = {}
    failed = 0
    for width, height in PHONES:
        try:
            play(base, width, height, args.shots, figures)
        except Exception as e:  # a failure on one phone still lets the other run
            failed += 1
            print(f"web: {width}x{height}: FAILED: {e}", flush=True)
    server.shutdown()
    print("web figures: " + json.dumps(figures), flush=True)
    if args.figures:
        with open(args.figures, "w") as f:
            json.dump(figures, f, indent=2)
    print(f"web: {len(PHONES) - failed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
