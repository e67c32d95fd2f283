#!/usr/bin/env python3
"""Plays the web build in headless Chromium as a phone: at 360 x 640 and
414 x 896 with touch events, it loads the page, waits for the title menu,
and by touch goes from its start through the hub, the level map, level 1's
prompt and its story to the play screen, and plays the lesson to the end;
it reloads the page and finds the lesson kept as done, and presses the
browser's Back to open the title's exit panel. On the advisors screen it
renames the player in the page's text dialog, with a Chinese name typed in
and confirmed by touch, and finds the name stored; Back and cancel close the
dialog and keep that name, which a reload still shows. Then it damages the
stored profile and finds it set aside and a fresh one begun. Any console
error fails it.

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
# Typed into the name dialog: the one confirmed, then one given up.
NAME = "林小果"
NAME_GIVEN_UP = "不要这个"
# How long a tapped button may stay before it is tapped again: a tap during a
# screen's cross-fade is dropped by the game, as a player's would be.
RETAP_SECONDS = 1.5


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

    def press(self, where, what, arrived):
        """Taps the place the probe `where` names until `arrived()` is true.
        The tap is given again only while that place still shows and nothing
        came of it, so an accepted tap is never doubled."""
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            self.wait_settled()
            self.tap(self.point_of(where))
            again = time.monotonic() + RETAP_SECONDS
            while time.monotonic() < min(again, deadline) or not self.probe(where):
                self.check_console()
                if arrived():
                    return
                if time.monotonic() >= deadline:
                    break
                time.sleep(0.05)
        raise Failure(f"timed out waiting for {what} after tapping {where}")

    def wait_settled(self):
        """Until the screen takes touches: no cross-fade, no pictures awaited."""
        self.wait_for("the screen to settle", lambda: self.probe("settled") == "true")

    def press_to(self, frame, next_frame):
        """Presses `frame` until a node showing `next_frame` is on the screen."""
        self.press("frame:" + frame, next_frame, lambda: self.probe("frame:" + next_frame) != "")

    def tap_element(self, selector):
        """Touches the middle of the page's own element `selector`."""
        box = self.driver.execute_script(
            "var b = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return [b.left + b.width / 2, b.top + b.height / 2];", selector)
        self.tap(box)

    def prompt_shown(self):
        return self.driver.execute_script("return !document.getElementById('prompt').hidden;")

    def prompt_text(self):
        return self.driver.execute_script("return document.querySelector('#prompt input').value;")

    def type_into_prompt(self, text):
        field = self.driver.find_element("css selector", "#prompt input")
        field.clear()
        field.send_keys(text)
        if self.prompt_text() != text:
            raise Failure(f"the name dialog holds {self.prompt_text()!r} after typing {text!r}")

    def open(self, query=""):
        self.driver.get(self.base + query)

    def shake_button_shown(self):
        return self.driver.execute_script("return !document.getElementById('shake').hidden;")

    def storage_idle(self):
        return self.driver.execute_script("return OrchardPage.storageBusy() === false;")

    def screenshot(self, path):
        if path:
            self.driver.save_screenshot(path)


def rename(phone, size, shots):
    """From the title to the advisors screen by touch, where the rename button
    opens the page's text dialog: a Chinese name typed and confirmed is stored;
    Back, then cancel, close the dialog on the same screen and keep it."""
    phone.open()
    phone.press_to("btn_start.png", "btn_mentor.png")
    phone.press_to("btn_mentor.png", "change_name.png")
    old = phone.probe("saved:name")
    if old == NAME:
        raise Failure(f"the player is called {NAME!r} before the rename")

    phone.press("frame:change_name.png", "the name dialog", phone.prompt_shown)
    if phone.prompt_text() != old:
        raise Failure(f"the name dialog opens on {phone.prompt_text()!r}, not the name {old!r}")
    phone.type_into_prompt(NAME)
    phone.screenshot(shots and os.path.join(shots, f"name-dialog-{size}.png"))
    phone.tap_element("#prompt button[name=ok]")
    phone.wait_for("the typed name to be stored", lambda: phone.probe("saved:name") == NAME)
    if phone.prompt_shown():
        raise Failure("the name dialog stays open after its confirm")
    phone.screenshot(shots and os.path.join(shots, f"advisors-{size}.png"))

    # The browser's Back closes the dialog and gives the typed text up.
    phone.press("frame:change_name.png", "the name dialog again", phone.prompt_shown)
    if phone.prompt_text() != NAME:
        raise Failure(f"the name dialog opens on {phone.prompt_text()!r}, not the new name {NAME!r}")
    phone.type_into_prompt(NAME_GIVEN_UP)
    phone.driver.back()
    phone.wait_for("Back to close the name dialog", lambda: not phone.prompt_shown())
    # Still the advisors screen: its rename button opens the dialog on the kept name.
    phone.press("frame:change_name.png", "the name dialog after Back", phone.prompt_shown)
    if phone.prompt_text() != NAME:
        raise Failure(f"after Back the name dialog opens on {phone.prompt_text()!r}, not {NAME!r}")
    phone.type_into_prompt(NAME_GIVEN_UP)
    phone.tap_element("#prompt button[name=cancel]")
    phone.wait_for("cancel to close the name dialog", lambda: not phone.prompt_shown())
    phone.wait_settled()
    if phone.probe("saved:name") != NAME:
        raise Failure(f"the name is {phone.probe('saved:name')!r} after Back and cancel, not {NAME!r}")
    if not phone.probe("frame:change_name.png"):
        raise Failure("cancel in the name dialog left the advisors screen")
    phone.wait_for("the name to reach the browser's storage", phone.storage_idle)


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
            phone.wait_settled()
            phone.screenshot(shots and os.path.join(shots, f"hub-{size}.png"))

            # To level 1 as a player goes: the hub's start, the map's first
            # level, its prompt's start and the story's go.
            phone.press_to("btn_main_start0.png", "guan1.png")
            phone.wait_settled()
            phone.screenshot(shots and os.path.join(shots, f"map-{size}.png"))
            phone.press_to("guan1.png", "ts_ksyx.png")
            phone.screenshot(shots and os.path.join(shots, f"prompt-{size}.png"))
            phone.press_to("ts_ksyx.png", "story_ok.png")
            phone.wait_settled()
            phone.screenshot(shots and os.path.join(shots, f"story-{size}.png"))
            phone.press_to("story_ok.png", "teach10.png")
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

            rename(phone, size, shots)

            # A damaged stored profile is set aside, kept, and a fresh one begins.
            phone.driver.get(phone.base)
            phone.point_of("frame:btn_start.png")
            if phone.probe("saved:name") != NAME:
                raise Failure(f"the name is {phone.probe('saved:name')!r} after a reload, not {NAME!r}")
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
            print(f"web: {size}: title, hub, map, prompt, story, level 1's lesson by touch, reload: "
                  "progress kept; Back; renamed in the dialog, Back and cancel keep the name; "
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
