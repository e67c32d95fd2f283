#!/usr/bin/env python3
"""Plays the web build's site in headless Chromium as a phone: at 360 x 640
@2, 390 x 844 @3 and 412 x 915 @2.625 with touch events, it loads the page,
waits for the title menu, and by touch goes from its start through the hub, the level map, level 1's
prompt and its story to the play screen, and plays the lesson to the end;
it reloads the page and finds the lesson kept as done, and presses the
browser's Back on the hub (the title menu again), in a level (its pause
panel), on that panel (the level goes on) and on the title (its exit panel). On the advisors screen it
renames the player in the page's text dialog, with a Chinese name typed in
and confirmed by touch, and finds the name stored and the wide face (its
characters are not all the game's own) fetched for it, and again after a reload; Back and cancel close the
dialog and keep that name, which a reload still shows. Then it damages the
stored profile and finds it set aside and a fresh one begun. With the
server stopped it reloads the page, finds the progress kept and plays level
1; the settings screen's language row fetches the other language's captioned
pictures (and only then: a visit fetches one language's); turned sideways
the game stays playable between its bars and a quiet hint asks to turn the
phone. Last it measures the loading as a phone on the move would see it: a
first visit on throttled slow 4G (150 ms, 1.6 Mbit/s) and 4G (40 ms,
9 Mbit/s), each from an emptied browser, with the time to the title's first
frame, the bytes before it and the bytes of the whole visit (everything kept
for offline play, without the wide face), then a repeat visit's bytes (at most 20 KB), and runs
Chromium's installability check (no error; the manifest's fields and
icons). Once, a new version is put on the server while the game runs: the
page fetches exactly the changed files, says a new version is ready without
switching anything (a reload in the same tab still runs the old one), and
the next start after closing runs it. Any console error, or a game log line
saying a file could not be read, fails it.

usage: browser_test.py SITE_DIR [--shots DIR] [--figures FILE]

Chromium and its driver come from Debian (chromium, chromium-driver), the
driver's client from Debian's python3-selenium. Prints one line per phone
and the figures (the loading's, and the game's frame time during the
lesson's bomb chain)."""

import argparse
import http.server
import json
import os
import re
import shutil
import sys
import tempfile
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402  (the project's own static server)

PHONES = [(360, 640, 2), (390, 844, 3), (412, 915, 2.625)]
WAIT_SECONDS = 60
# Chromium's throttling: (latency ms, download bit/s, upload bit/s).
NETWORKS = {"slow_4g": (150, 1.6e6, 750e3), "4g": (40, 9e6, 9e6)}
# A first visit on a throttled network brings the whole game over it.
LOADING_SECONDS = 180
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


# A game log line saying a picture, sound or face could not be read.
GAME_FAULT = re.compile(r"\b(sdl|host|web): (cannot|no sound file)")


class Failure(Exception):
    pass


class SiteServer:
    """The project's static server on one port, stopped and started again
    there (for the offline visit), with a root that can be swapped (for a new
    version)."""

    def __init__(self, root):
        self.root = root
        self.port = 0
        self.server = None
        self.start()

    def start(self):
        holder = self

        class Rooted(serve.Handler):
            def __init__(self, *a, **k):
                super().__init__(*a, directory=holder.root, **k)

        serve.precompress(self.root)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Rooted)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    @property
    def base(self):
        return f"http://127.0.0.1:{self.port}/"


class Phone:
    def __init__(self, base, width, height, pixel_ratio, profile_dir):
        self.base = base
        self.width, self.height, self.pixel_ratio = width, height, pixel_ratio
        self.errors = []
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ.get("ORCHARD_CHROMIUM", "/usr/bin/chromium")
        for arg in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--use-angle=swiftshader",
                    "--enable-unsafe-swiftshader", "--no-first-run", "--disable-extensions",
                    "--user-data-dir=" + profile_dir):
            options.add_argument(arg)
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": pixel_ratio, "touch": True},
            "userAgent": "Mozilla/5.0 (Linux; Android 13; Phone) AppleWebKit/537.36 (KHTML, like Gecko) "
                         "Mobile Safari/537.36",
        })
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver_path = os.environ.get("ORCHARD_CHROMEDRIVER", "/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=Service(driver_path), options=options)
        self.driver.set_script_timeout(30)

    def close(self):
        self.driver.quit()

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def throttle(self, network):
        latency, down, up = NETWORKS[network] if network else (0, -1, -1)
        self.cdp("Network.enable")
        self.cdp("Network.emulateNetworkConditions", {
            "offline": False, "latency": latency,
            "downloadThroughput": down / 8 if down > 0 else -1, "uploadThroughput": up / 8 if up > 0 else -1})

    def forget_site(self):
        """An empty browser for the site: no HTTP cache, worker, caches or storage."""
        self.driver.get("about:blank")
        origin = self.base.rstrip("/")
        self.cdp("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})
        self.cdp("Network.clearBrowserCache")

    def offline_state(self):
        return self.js("return typeof OrchardOffline === 'undefined' ? '' : OrchardOffline.state();")

    def wait_kept(self, seconds=WAIT_SECONDS):
        """Until every file the game fetched is there and kept for offline play."""
        def kept():
            state = self.offline_state()
            if state == "failed":
                raise Failure("the page could not keep the game for offline play")
            return state == "ready" and self.js("return OrchardPage.allLoaded();")
        self.wait_for("the game to be kept for offline play", kept, seconds)

    def check_console(self):
        for entry in self.driver.get_log("browser"):
            message = entry.get("message", "")
            # The game's own log goes to the console as warnings: a file it cannot read is a fault too.
            if entry.get("level") == "SEVERE" or GAME_FAULT.search(message):
                self.errors.append(message)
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
    # 林 is none of the game's own characters: the name brought the wide face.
    if phone.js("return OrchardPage.face();") != "wide":
        raise Failure(f"{NAME!r} was confirmed, yet the page draws with the face cut to the game's texts")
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


def first_frame(phone):
    return phone.wait_for("the first frame's figures", lambda: phone.js("return OrchardPage.firstFrame();"),
                          LOADING_SECONDS)


def measure_loading(phone, traffic, figures):
    """First visits on throttled networks from an empty browser, then a repeat visit."""
    for network in NETWORKS:
        phone.forget_site()
        phone.throttle(network)
        traffic.reset()
        phone.open()
        first = first_frame(phone)
        phone.wait_kept(LOADING_SECONDS)
        visit = traffic.snapshot()
        if len(fetched_languages(visit["paths"])) != 1:
            raise Failure(f"a first visit fetched the pictures of {sorted(fetched_languages(visit['paths']))}")
        if any("-wide." in p for p in visit["paths"]):
            raise Failure("a first visit fetched the wide face, which only a typed name needs")
        figures[network] = {"ms_to_title": round(first["ms"]), "bytes_before_first_frame": first["bytes"],
                            "first_visit_bytes": visit["bytes"], "first_visit_requests": visit["requests"]}
    phone.throttle(None)
    traffic.reset()
    phone.open()
    # From the worker's files: what a player sees from the second start on.
    figures["kept_ms_to_title"] = round(first_frame(phone)["ms"])
    phone.point_of("frame:btn_start.png")
    phone.wait_for("every file", lambda: phone.js("return OrchardPage.allLoaded();"))
    phone.wait_for("the worker's update check", lambda: any("sw.js" in p for p in traffic.snapshot()["paths"]))
    repeat = traffic.snapshot()
    figures["repeat_visit_bytes"] = repeat["bytes"]
    figures["repeat_visit_requests"] = repeat["requests"]
    figures["webp"] = phone.js("return OrchardPage.decodesWebp();")
    if figures["repeat_visit_bytes"] > 20_000:
        raise Failure(f"a repeat visit fetched {repeat['bytes']} bytes: {repeat['paths']}")


def check_installable(phone, figures):
    """Chromium's installability check, and the manifest it read."""
    errors = phone.cdp("Page.getInstallabilityErrors").get("installabilityErrors", [])
    if errors:
        raise Failure(f"not installable: {errors}")
    manifest = phone.cdp("Page.getAppManifest")
    if manifest.get("errors"):
        raise Failure(f"the manifest has errors: {manifest['errors']}")
    data = json.loads(manifest.get("data") or "{}")
    expected = {"display": "standalone", "orientation": "portrait", "short_name": "果园"}
    wrong = {k: data.get(k) for k, v in expected.items() if data.get(k) != v}
    if wrong or "Orchard" not in data.get("name", ""):
        raise Failure(f"the manifest says {wrong or data.get('name')}")
    icons = {(i.get("sizes"), i.get("purpose", "any")) for i in data.get("icons", [])}
    for wanted in (("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")):
        if wanted not in icons:
            raise Failure(f"the manifest has no {wanted[0]} {wanted[1]} icon: {icons}")
    favicon = phone.js("var l = document.querySelector('link[rel=icon]'); return l ? l.href : '';")
    if not favicon or favicon.startswith("data:"):
        raise Failure(f"no favicon: {favicon!r}")
    figures["installable"] = True


def fetched_languages(paths):
    """The languages whose folders of captioned pictures the paths reach into."""
    return {m.group(1) for p in paths for m in [re.search(r"/res/(?:hd|normal)/(zh|en)/", p)] if m}


def switch_language(phone, traffic, shots, size):
    """The settings screen's language row: the other language's captioned
    pictures are fetched then, and the screen shows again in it."""
    before = phone.js("return OrchardPage.language();")
    other = "en" if before == "zh" else "zh"
    phone.open()
    traffic.reset()
    phone.press_to("btn_start.png", "btn_set.png")
    phone.press_to("btn_set.png", "set_lang.png")
    if other in fetched_languages(traffic.snapshot()["paths"]):
        raise Failure(f"the {other} pictures were fetched before the language was switched")
    phone.press("frame:set_lang.png", "the language to switch",
                lambda: phone.js("return OrchardPage.language();") == other)
    phone.wait_settled()
    phone.point_of("frame:set_lang.png")
    if other not in fetched_languages(traffic.snapshot()["paths"]):
        raise Failure(f"switched to {other}, the page fetched none of its pictures")
    if phone.probe("saved:lang") != other:
        raise Failure(f"the profile keeps the language {phone.probe('saved:lang')!r}, not {other!r}")
    phone.screenshot(shots and os.path.join(shots, f"settings-{other}-{size}.png"))
    phone.wait_for("the switch to reach the browser's storage", phone.storage_idle)
    # The next start fetches and speaks the new language at once.
    phone.open()
    phone.point_of("frame:btn_start.png")
    if phone.js("return OrchardPage.language();") != other:
        raise Failure(f"after a reload the page fetches {phone.js('return OrchardPage.language();')!r}")


def play_offline(phone, server, shots, size):
    """With the server stopped, a reload starts from what the worker kept: the
    progress is there and level 1 plays."""
    phone.wait_kept()
    server.stop()
    try:
        phone.open()
        phone.point_of("frame:btn_start.png")
        if phone.probe("saved:t0_c") != "true":
            raise Failure("offline, the finished lesson is not there")
        phone.open("?level=1")
        phone.point_of("cell:24")
        phone.wait_settled()
        # Some cell of a full board is in a group: tapped, it scores.
        for cell in range(49):
            phone.wait_settled()
            phone.tap(phone.point_of(f"cell:{cell}"))
            deadline = time.monotonic() + RETAP_SECONDS
            while time.monotonic() < deadline and phone.probe("score") in ("", "0"):
                phone.check_console()
                time.sleep(0.05)
            if phone.probe("score") not in ("", "0"):
                break
        else:
            raise Failure("offline, no tap on level 1 scored")
        phone.screenshot(shots and os.path.join(shots, f"offline-{size}.png"))
        phone.wait_for("the offline progress to reach the browser's storage", phone.storage_idle)
    finally:
        server.start()


def play_sideways(phone, shots, size):
    """Turned sideways while it runs, the game stays playable between its
    bars, with a quiet hint to turn the phone upright; turned back, the hint
    goes."""
    def turn(landscape):
        w, h = (phone.height, phone.width) if landscape else (phone.width, phone.height)
        phone.cdp("Emulation.setDeviceMetricsOverride", {
            "width": w, "height": h, "deviceScaleFactor": phone.pixel_ratio, "mobile": True,
            "screenOrientation": {"type": "landscapePrimary" if landscape else "portraitPrimary",
                                  "angle": 90 if landscape else 0}})
        phone.wait_for("the page to turn", lambda: phone.js("return innerWidth;") == w)
    hint_shown = "return getComputedStyle(document.getElementById('turn')).display !== 'none';"
    phone.open()
    phone.point_of("frame:btn_start.png")
    if phone.js(hint_shown):
        raise Failure("the turn-your-phone hint shows upright")
    turn(True)
    try:
        phone.wait_for("the turn-your-phone hint", lambda: phone.js(hint_shown))
        # The hint keeps to the bar beside the game.
        hint_right = phone.js("return document.getElementById('turn').getBoundingClientRect().right;")
        start_x = phone.point_of("frame:btn_start.png")[0]
        if not hint_right < start_x:
            raise Failure(f"the hint (right edge {hint_right}) reaches over the game (start button at {start_x})")
        phone.screenshot(shots and os.path.join(shots, f"landscape-{size}.png"))
        phone.press_to("btn_start.png", "btn_main_start0.png")
    finally:
        turn(False)
    if phone.js(hint_shown):
        raise Failure("the turn-your-phone hint stays after turning back upright")


def new_version(old_root, work):
    """A copy of the site as the next build would make it with one sound
    changed: its file under a new hashed name, and the page's and the
    worker's tables naming it. Returns (root, version, changed URL)."""
    root = os.path.join(work, "next")
    shutil.copytree(old_root, root)
    with open(os.path.join(root, "index.html"), encoding="utf-8") as f:
        html = f.read()
    table = json.loads(re.search(r"var OrchardFiles = (\{.*?\});</script>", html).group(1).replace("<\\/", "</"))
    old_url = table["files"]["sound"]["click2.wav"]["url"]
    with open(os.path.join(root, old_url), "rb") as f:
        data = bytearray(f.read())
    data[len(data) // 2] ^= 1
    stem = old_url.rsplit(".", 2)[0]
    new_url = f"{stem}.{'%010x' % (int(old_url.rsplit('.', 2)[1], 16) ^ 1)}.{old_url.rsplit('.', 1)[1]}"
    with open(os.path.join(root, new_url), "wb") as f:
        f.write(data)
    version = "%010x" % (int(table["version"], 16) ^ 1)
    for name in ("index.html", "sw.js"):
        path = os.path.join(root, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        text = text.replace(old_url, new_url).replace(f'"version":"{table["version"]}"', f'"version":"{version}"')
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        for sibling in (path + ".br", path + ".gz"):  # the compressed forms of the old text
            if os.path.exists(sibling):
                os.remove(sibling)
    return root, version, new_url


def update(server, shots):
    """A new version on the server while the game runs: only what changed is
    fetched, the page says so and plays on, and the next start runs it."""
    old_root = server.root
    with tempfile.TemporaryDirectory(prefix="orchard-chromium-") as profile, \
            tempfile.TemporaryDirectory(prefix="orchard-next-") as work:
        phone = Phone(server.base, 360, 640, 2, profile)
        try:
            phone.open()
            phone.point_of("frame:btn_start.png")
            phone.wait_kept()
            old_version = phone.js("return OrchardFiles.version;")
            root, version, changed = new_version(old_root, work)
            server.root = root
            serve.precompress(root)
            traffic = serve.Handler.traffic
            traffic.reset()
            phone.js("navigator.serviceWorker.getRegistration().then(function (r) { r.update(); });")
            phone.wait_for("the new version's note", lambda: phone.js("return !document.getElementById('update').hidden;"))
            fetched = {urllib.parse.urlparse(p).path.lstrip("/") for p in traffic.snapshot()["paths"]}
            if fetched != {"sw.js", "", changed}:
                raise Failure(f"the update fetched {sorted(fetched)}, not just the worker, the page and {changed}")
            if phone.js("return OrchardFiles.version;") != old_version or not phone.probe("frame:btn_start.png"):
                raise Failure("the running game changed version under itself")
            phone.press_to("btn_start.png", "btn_main_start0.png")
            phone.screenshot(shots and os.path.join(shots, "update-note.png"))
            # A reload while the game runs in this tab still runs the old version, and says so again.
            phone.open()
            phone.point_of("frame:btn_start.png")
            if phone.js("return OrchardFiles.version;") != old_version:
                raise Failure("a reload switched the version of a game still running in its tab")
            phone.wait_for("the note again", lambda: phone.js("return !document.getElementById('update').hidden;"))
            # Closed and opened again, the game starts on the new version. The
            # old worker hands over once it has no page and no request left,
            # which a start right after the close may still beat: then the
            # game is closed and opened again, as a player would.
            def reopened_on_new():
                phone.driver.get("about:blank")
                phone.open()
                phone.point_of("frame:btn_start.png")
                return phone.js("return OrchardFiles.version;") == version
            try:
                phone.wait_for("the new version to start", reopened_on_new)
            except Failure as e:
                state = phone.driver.execute_async_script(
                    "var done = arguments[arguments.length - 1];"
                    "navigator.serviceWorker.getRegistration().then(function (r) { done(JSON.stringify({"
                    " page: OrchardFiles.version, note: !document.getElementById('update').hidden,"
                    " controller: !!navigator.serviceWorker.controller, waiting: !!(r && r.waiting),"
                    " installing: !!(r && r.installing), active: !!(r && r.active) })); });")
                raise Failure(f"{e}: {state}")
            phone.point_of("frame:btn_start.png")
            if phone.js("return !document.getElementById('update').hidden;"):
                raise Failure("the new version's note shows on the new version")
            phone.check_console()
            print(f"web: update: {old_version} -> {version}: fetched only {changed} beside the page and worker; "
                  "the running game and a reload kept the old files; the next start runs it", flush=True)
        finally:
            phone.close()
            server.root = old_root


def play(server, width, height, pixel_ratio, shots, figures):
    base = server.base
    with tempfile.TemporaryDirectory(prefix="orchard-chromium-") as profile:
        phone = Phone(base, width, height, pixel_ratio, profile)
        try:
            size = f"{width}x{height}@{pixel_ratio}"
            started = time.monotonic()
            figures[size] = {}
            # The play first, in a browser as fresh as a player's: its frame
            # times are comparable from run to run. The loading's figures,
            # from an emptied browser, come last.
            phone.open()
            start_button = phone.point_of("frame:btn_start.png")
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
            # The browser's Back on the hub is the hub's 返回: the title menu again, then back in.
            phone.driver.back()
            phone.point_of("frame:btn_start.png")
            if not phone.driver.current_url.startswith(base):
                raise Failure("Back on the hub left the page")
            phone.wait_settled()
            phone.press_to("btn_start.png", "btn_main_start0.png")
            phone.wait_settled()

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
            # In a running level Back opens the pause panel, and Back on the panel continues.
            phone.driver.back()
            phone.point_of("frame:ui_jxyx.png")
            phone.screenshot(shots and os.path.join(shots, f"back-paused-{size}.png"))
            phone.driver.back()
            phone.wait_for("Back on the pause panel to continue the level", lambda: phone.probe("frame:ui_jxyx.png") == "")
            play_offline(phone, server, shots, size)

            rename(phone, size, shots)

            # A damaged stored profile is set aside, kept, and a fresh one begins.
            phone.driver.get(phone.base)
            phone.point_of("frame:btn_start.png")
            if phone.probe("saved:name") != NAME:
                raise Failure(f"the name is {phone.probe('saved:name')!r} after a reload, not {NAME!r}")
            if phone.js("return OrchardPage.face();") != "wide":
                raise Failure(f"after a reload the page fetched the face that cannot draw {NAME!r}")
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
            switch_language(phone, serve.Handler.traffic, shots, size)
            play_sideways(phone, shots, size)
            measure_loading(phone, serve.Handler.traffic, figures[size])
            check_installable(phone, figures[size])
            phone.check_console()
            print(f"web: {size}: loading {json.dumps({k: figures[size][k] for k in NETWORKS})}, repeat visit "
                  f"{figures[size]['repeat_visit_bytes']} bytes; installable; title, hub, map, prompt, story, "
                  "level 1's lesson by touch, reload: progress kept; offline: progress kept, level 1 plays; "
                  "Back on the title, the hub, in a level and on its pause panel; "
                  "renamed in the dialog, Back and cancel keep the name; damaged profile set aside; language switched; "
                  "sideways "
                  f"({time.monotonic() - started:.1f} s)", flush=True)
        finally:
            phone.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--shots")
    parser.add_argument("--figures")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "sw.js")):
        sys.exit(f"web: no web site in {args.site} (scripts/build web makes build-web/site)")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    server = SiteServer(os.path.abspath(args.site))
    figures = {}
    failed = 0
    for width, height, pixel_ratio in PHONES:
        try:
            play(server, width, height, pixel_ratio, args.shots, figures)
        except Exception as e:  # a failure on one phone still lets the others run
            failed += 1
            print(f"web: {width}x{height}@{pixel_ratio}: FAILED: {e}", flush=True)
    try:
        update(server, args.shots)
    except Exception as e:
        failed += 1
        print(f"web: update: FAILED: {e}", flush=True)
    server.stop()
    print("web figures: " + json.dumps(figures), flush=True)
    if args.figures:
        with open(args.figures, "w") as f:
            json.dump(figures, f, indent=2)
    print(f"web: {len(PHONES) + 1 - failed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
