#!/usr/bin/env python3
"""The browser test of the web build: serves build-web/ on the loopback, opens the page in headless
Chromium (software WebGL) with ?autoplay, reads the autoplay's milestone lines from the console and
checks that it reaches every milestone of the desktop autoplay (run first, headless), then reloads the page and checks
that the store kept what the autoplay stored (the purchase, the profile, the coins), and saves
pictures of the menu and the city from the reloaded page.

Then the phone checks: a phone's viewport in portrait and in landscape with touch events, where
the canvas must fill the screen and the autoplay's layout check (the UI's safe areas) must hold up
to the city's HUD, and, in portrait, audio must wait for the first touch, a touch on an on-screen
button (the privacy question's accept) must work and a finger held on the helicopter's lift lever
must fly it up. Pictures of each are saved.

With --bench it measures instead how fast the page draws the city (frames a second over
BENCH_SECONDS of the browser's own animation frames) and prints the figure; no check is made on it.

usage: browser_test.py BUILD_WEB --desktop BINARY [--out DIR]
       browser_test.py BUILD_WEB --bench [--size WxH] [--world-scale S] [--out DIR]
"""
import argparse
import collections
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import BrowserError, Chromium  # noqa: E402

WIDTH, HEIGHT = 1280, 720
START_TIMEOUT = 60        # seconds for the page to load and the game to start, per try
LOAD_TRIES = 3
AUTOPLAY_TIMEOUT = 900    # seconds for the whole autoplay in the page
SYNC_TIMEOUT = 120       # seconds for the data folder's save, or for the console's last lines
PICTURE_TIMEOUT = 120  # seconds for the reloaded page to reach the menu and the city
MILESTONE = re.compile(r"^\[t=([0-9.]+)\] (.*)$")
# The reloaded page's script prints the scene once it has settled in each place to be pictured
# (the autoplay runs faster than a picture can be taken at its milestones).
PICTURES = {"MainMenu": "menu", "gameplay": "city"}


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def milestone_name(text):
    """A milestone without its run-dependent details: '(3 spawned so far)', '(skipped: ...)'."""
    return re.sub(r"\s*\(.*\)$", "", text).strip()


def milestone_step(name):
    """The step of the play a milestone stands for. A mission's start is found one of two ways,
    by sight or by its offer, as the player happens to stand when the mission comes up (the
    browser's physics differ from the desktop's in the last bits, and so do the paths)."""
    return re.sub(r"^(mission \d+) (start in view|offered)$", r"\1 start found", name)


def reached_milestones(lines):
    reached = []
    for line in lines:
        m = MILESTONE.match(line)
        if m and "(skipped:" not in m.group(2):
            reached.append(milestone_name(m.group(2)))
    return reached


def stored_keys(lines):
    """The 'keys stored' block of the autoplay's summary as a dict."""
    keys, inside = {}, False
    for line in lines:
        if line.startswith("  keys stored:"):
            inside = True
            continue
        if inside:
            m = re.match(r"^    (\S+) = (.*)$", line)
            if not m:
                break
            try:
                keys[m.group(1)] = json.loads(m.group(2))
            except ValueError:
                keys[m.group(1)] = m.group(2)
    return keys


def desktop_milestones(binary):
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        run = subprocess.run([binary, "--headless", "--autoplay", "--data-dir", data], env=env,
                             capture_output=True, text=True, timeout=600)
    return reached_milestones(run.stdout.splitlines())


class Page:
    """The page in Chromium with the console lines it printed since the last navigation."""

    def __init__(self, browser, base_url):
        self.browser = browser
        self.base_url = base_url
        self.out, self.err, self.errors = [], [], []
        self.navigated = 0.0

    def navigate(self, query):
        self.out, self.err, self.errors = [], [], []
        self.browser.take_events("Runtime.consoleAPICalled")
        self.browser.take_events("Runtime.exceptionThrown")
        self.navigated = time.monotonic()
        self.browser.send("Page.navigate", {"url": f"{self.base_url}/streetline.html{query}"})

    def read(self, timeout):
        """Collects console lines for up to timeout seconds; returns the new stdout lines."""
        self.browser.pump(timeout)
        new = []
        for params in self.browser.take_events("Runtime.consoleAPICalled"):
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            for line in text.split("\n"):
                if params.get("type") == "log":
                    new.append(line)
                else:
                    self.err.append(line)
                    if params.get("type") == "error":
                        self.errors.append(line)
        for params in self.browser.take_events("Runtime.exceptionThrown"):
            details = params.get("exceptionDetails", {})
            self.errors.append(details.get("exception", {}).get("description") or details.get("text", "?"))
        self.out.extend(new)
        return new

    def started(self):
        return any(line.startswith("streetline: started in") for line in self.err)

    def open(self, query):
        """Navigates and waits for the game to start, reloading on a stuck load."""
        for attempt in range(1, LOAD_TRIES + 1):
            self.navigate(query)
            deadline = time.monotonic() + START_TIMEOUT
            while time.monotonic() < deadline and not self.started() and not self.errors:
                self.read(0.5)
            if self.started():
                return time.monotonic() - self.navigated
            why = self.errors[-1] if self.errors else f"no start within {START_TIMEOUT} s"
            print(f"web: page load {attempt}/{LOAD_TRIES} failed ({why})", file=sys.stderr)
        raise BrowserError(f"the page did not start after {LOAD_TRIES} tries; last console lines:\n  " +
                           "\n  ".join(self.err[-15:]))

    def screenshot(self, path):
        """Saves a picture of the page; returns it as base64 PNG data."""
        data = self.browser.send("Page.captureScreenshot", {"format": "png"}, timeout=60)["data"]
        import base64
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return data


def play_autoplay(page, out_dir):
    """Runs ?autoplay to its summary; returns (stdout lines, seconds to the splash)."""
    load_seconds = page.open("?autoplay")
    splash_seconds = None
    deadline = time.monotonic() + AUTOPLAY_TIMEOUT
    while time.monotonic() < deadline:
        for line in page.read(1.0):
            m = MILESTONE.match(line)
            if m:
                name = milestone_name(m.group(2))
                print(f"web:   {line}", flush=True)
                if name == "splash shown" and splash_seconds is None:
                    splash_seconds = time.monotonic() - page.navigated
        if any(line.startswith("  game time") for line in page.out):
            break
        if page.errors:
            raise BrowserError("the page reported an error: " + page.errors[-1])
    else:
        raise BrowserError(f"the autoplay did not finish within {AUTOPLAY_TIMEOUT} s; last lines:\n  " +
                           "\n  ".join(page.out[-10:] + page.err[-10:]))
    return page.out, load_seconds, splash_seconds


def save_page_log(page, path):
    """The page's console as it stood: stdout lines, then the game's log (stderr) lines."""
    with open(path, "w") as f:
        f.write("\n".join(page.out + ["--- log"] + page.err) + "\n")


def wait_for_sync(page):
    deadline = time.monotonic() + SYNC_TIMEOUT
    while time.monotonic() < deadline:
        state = page.browser.evaluate("Module.syncState && JSON.stringify(Module.syncState)")
        state = json.loads(state) if state else {}
        if state.get("failed"):
            raise BrowserError("saving the data folder to IndexedDB failed")
        if state.get("done", 0) > 0 and not state.get("running") and not state.get("again"):
            return state
        page.read(0.2)
    raise BrowserError(f"the data folder was not saved within {SYNC_TIMEOUT} s")


def reloaded_store(page, out_dir):
    """The store as the reloaded page prints it; takes the pictures as the page shows each place."""
    page.open("?script=/web/scripts/print-store.txt")
    prefs, pictured = None, set()
    deadline = time.monotonic() + START_TIMEOUT + PICTURE_TIMEOUT
    while time.monotonic() < deadline and (prefs is None or len(pictured) < len(PICTURES)):
        for line in page.read(0.2):
            if line.startswith('{"prefs"'):
                prefs = json.loads(line)["prefs"]
            elif line.startswith('{"scene"'):
                scene = json.loads(line)["scene"]["name"]
                if scene in PICTURES and scene not in pictured:
                    page.screenshot(os.path.join(out_dir, f"web-{PICTURES[scene]}.png"))
                    pictured.add(scene)
        if page.errors:
            raise BrowserError("the reloaded page reported an error: " + page.errors[-1])
    if prefs is None:
        raise BrowserError("the reloaded page printed no store; last lines:\n  " + "\n  ".join(page.err[-10:]))
    missing = [PICTURES[s] for s in PICTURES if s not in pictured]
    if missing:
        raise BrowserError(f"the reloaded page never showed: {', '.join(missing)}")
    return prefs


# Phone checks: a phone's viewport (CSS pixels, device pixel ratio) in both orientations.
PHONE = (412, 915, 2)
PHONE_TIMEOUT = 240       # seconds for a phone run of the autoplay up to the city's HUD
PHONE_STOP = "mission 1 started"
PHONE_PICTURES = {"menu reached": "menu", "car boarded": "city"}
PHONE_FIT_AT = "menu reached"  # where the canvas's fit is read (the window is open by then)
PICTURE_HELD = 3               # Module.pictureHold while the page holds the play for a picture
HOLD_TIMEOUT = 20              # seconds for the page to come to the hold after a pictured milestone
TAP_SECONDS = 0                # a quick tap: touch-down and touch-up back to back, before a frame
TAP_ANSWERS = 12               # the times web/scripts/phone-tap.txt asks for the next screen
# Where the canvas lies and how many pixels it draws, against the viewport.
CANVAS_FIT = """JSON.stringify((function () {
  const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
  return {left: r.left, top: r.top, width: r.width, height: r.height, pixels: [c.width, c.height],
          viewport: [window.innerWidth, window.innerHeight], ratio: window.devicePixelRatio};
})())"""
AUDIO_STATE = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"


def fresh_install(page):
    """Forgets what earlier loads stored, so the next one starts as a fresh install."""
    page.browser.send("Storage.clearDataForOrigin", {"origin": page.base_url, "storageTypes": "all"})


def canvas_fills(fit):
    """Problems with the canvas against the viewport: not covering it, or drawing fewer pixels."""
    problems = []
    vw, vh = fit["viewport"]
    if abs(fit["left"]) > 0.5 or abs(fit["top"]) > 0.5 or abs(fit["width"] - vw) > 1 or abs(fit["height"] - vh) > 1:
        problems.append(f"canvas at {fit['left']:.0f},{fit['top']:.0f} {fit['width']:.0f}x{fit['height']:.0f} "
                        f"in a {vw}x{vh} viewport")
    want = [round(fit["width"] * fit["ratio"]), round(fit["height"] * fit["ratio"])]
    if any(abs(a - b) > 2 for a, b in zip(fit["pixels"], want)):
        problems.append(f"canvas draws {fit['pixels'][0]}x{fit['pixels'][1]} pixels, the screen has {want[0]}x{want[1]}")
    return problems


def layout_report(page):
    """The layout check's report: its 'layout:' line and, when it counts problems, their lines
    (read until they have all come, as the console may hand them over in several parts)."""
    deadline = time.monotonic() + SYNC_TIMEOUT
    while True:
        lines = [l for l in page.out if l.startswith("layout:") or l.startswith("  ")]
        lines = lines[next((i for i, l in enumerate(lines) if l.startswith("layout:")), len(lines)):]
        counted = re.match(r"^layout: (\d+) problems", lines[0]) if lines else None
        if (lines and not counted) or (counted and len(lines) > int(counted.group(1))) or time.monotonic() > deadline:
            return lines
        page.read(0.2)


# How many colours a PNG picture (base64) has on a 64 x 64 grid of its pixels, as the page reads it.
PICTURE_COLOURS = """new Promise(function (done) {
  const picture = new Image();
  picture.onload = function () {
    const c = document.createElement("canvas");
    c.width = c.height = 64;
    const g = c.getContext("2d");
    g.drawImage(picture, 0, 0, 64, 64);
    const d = g.getImageData(0, 0, 64, 64).data, seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    done(seen.size);
  };
  picture.onerror = function () { done(0); };
  picture.src = "data:image/png;base64,%s";
})"""
BLANK_COLOURS = 8  # a picture with fewer colours than this shows no play (a cleared or lost canvas)


def held_picture(page, path):
    """A picture of the moment the page holds the play at (its ?picture-at), then lets it go on.
    The play runs many times faster than real time and a picture takes a good part of a second:
    taken without the hold it would show a later moment, or the blank canvas of an ended run."""
    deadline = time.monotonic() + HOLD_TIMEOUT
    while page.browser.evaluate("Module.pictureHold") != PICTURE_HELD:
        if time.monotonic() > deadline:
            raise BrowserError(f"the page did not hold the play for the picture {os.path.basename(path)}")
        page.browser.pump(0.05)  # the lines stay for the caller's next read
    data = page.screenshot(path)
    page.browser.evaluate("Module.pictureHold = 0")
    return page.browser.evaluate(PICTURE_COLOURS % data, timeout=60, await_promise=True)


def phone_layout(page, out_dir, name):
    """The autoplay on a phone screen up to the city's HUD with the layout check: (fit, layout lines,
    pictures missing or blank)."""
    fresh_install(page)
    page.open("?autoplay&layout-check&stop-after=" + urllib.parse.quote(PHONE_STOP) +
              "&picture-at=" + urllib.parse.quote("|".join(PHONE_PICTURES)))
    fit, pictured = None, {}  # picture: its colours
    deadline = time.monotonic() + PHONE_TIMEOUT
    while time.monotonic() < deadline and not any(l.startswith("layout:") for l in page.out):
        for line in page.read(0.2):
            m = MILESTONE.match(line)
            if m and milestone_name(m.group(2)) == PHONE_FIT_AT and fit is None:
                fit = json.loads(page.browser.evaluate(CANVAS_FIT))
            if m and milestone_name(m.group(2)) in PHONE_PICTURES and "(skipped:" not in line:
                picture = PHONE_PICTURES[milestone_name(m.group(2))]
                pictured[picture] = held_picture(page, os.path.join(out_dir, f"web-phone-{name}-{picture}.png"))
        if page.errors:
            raise BrowserError(f"the {name} page reported an error: " + page.errors[-1])
    layout = layout_report(page)
    missing = [p for p in PHONE_PICTURES.values() if p not in pictured]
    missing += [f"{p} (blank, {n} colours)" for p, n in pictured.items() if n < BLANK_COLOURS]
    if fit is None:
        raise BrowserError(f"the {name} page never reached '{PHONE_FIT_AT}'; last lines:\n  " +
                           "\n  ".join(page.out[-5:] + page.err[-5:]))
    return fit, layout, missing


def phone_tap(page, out_dir):
    """A fresh install to the privacy question; a touch on its accept button. Returns
    (audio before the touch, audio after it, whether the daily reward came next)."""
    fresh_install(page)
    # Frames of 1 ms of game time: the question waits long enough in real time for the touch.
    page.open("?script=/web/scripts/phone-tap.txt&fps=1000")
    rect, active = None, []
    deadline = time.monotonic() + START_TIMEOUT + PICTURE_TIMEOUT
    while time.monotonic() < deadline and rect is None:
        for line in page.read(0.2):
            if line.startswith('{"rect"'):
                rect = json.loads(line)["rect"]
            elif line.startswith('{"active"'):
                active.append(json.loads(line)["active"]["active"])
        if page.errors:
            raise BrowserError("the tap page reported an error: " + page.errors[-1])
    if rect is None or active != [True]:
        raise BrowserError("the privacy question did not show to be touched; last lines:\n  " +
                           "\n  ".join(page.out[-5:] + page.err[-5:]))
    before = page.browser.evaluate(AUDIO_STATE)
    x, y = viewport_point(page, rect, 0.5)
    page.browser.tap(x, y, TAP_SECONDS)
    page.read(0.5)
    after = page.browser.evaluate(AUDIO_STATE)
    # The next screen, the daily reward, is there only when the touch accepted the question; the
    # script asks a dozen times, a few seconds of game time apart.
    answers = []
    while time.monotonic() < deadline and len(answers) < TAP_ANSWERS and True not in answers:
        for line in page.read(0.2):
            if line.startswith('{"active"') or line.startswith('{"error"'):
                answers.append(bool(json.loads(line).get("active", {}).get("active")))
    page.screenshot(os.path.join(out_dir, "web-phone-tap-after.png"))
    return before, after, True in answers


def viewport_point(page, rect, share_up):
    """A point of a printed rect (screen pixels, origin bottom left) in viewport CSS pixels: its
    middle across, share_up of its height from its bottom."""
    fit = json.loads(page.browser.evaluate(CANVAS_FIT))
    vw, vh = fit["viewport"]
    sx, sy = rect["screen"]
    x = (rect["min"][0] + rect["size"][0] / 2) / sx * vw
    y = (1 - (rect["min"][1] + rect["size"][1] * share_up) / sy) * vh
    return x, y


LIFT_CLIMB = 5  # units the helicopter must climb while a finger holds its lift lever up


def phone_lift(page, out_dir):
    """The helicopter flown, a finger put on its lift lever near the top and held there until the
    helicopter climbs (or the script's two minutes run out). Returns (parked height, highest height)."""
    page.open("?script=/web/scripts/phone-lift.txt")
    rect, heights, touched = None, [], False
    deadline = time.monotonic() + START_TIMEOUT + PICTURE_TIMEOUT
    try:
        while time.monotonic() < deadline and not any(l.startswith('{"error"') for l in page.out):
            for line in page.read(0.2):
                if line.startswith('{"rect"'):
                    rect = json.loads(line)["rect"]
                elif line.startswith('{"pos"'):
                    heights.append(json.loads(line)["pos"]["position"][1])
            if page.errors:
                raise BrowserError("the lift page reported an error: " + page.errors[-1])
            if rect and heights and not touched:
                page.browser.finger_down(*viewport_point(page, rect, 0.9))
                touched = True
            if touched and heights and max(heights) > heights[0] + LIFT_CLIMB:
                break
            if len(heights) > 60:  # the script's last place: the two minutes are over
                break
        if touched:
            page.screenshot(os.path.join(out_dir, "web-phone-lift.png"))
    finally:
        if touched:
            page.browser.finger_up()
    if rect is None or not heights:
        raise BrowserError("the helicopter's lift lever did not show; last lines:\n  " +
                           "\n  ".join(page.out[-5:] + page.err[-5:]))
    return heights[0], max(heights)


def phone_checks(browser, base_url, out_dir, checks):
    page = Page(browser, base_url)
    width, height, scale = PHONE
    for name, landscape in (("portrait", False), ("landscape", True)):
        w, h = (height, width) if landscape else (width, height)
        browser.emulate_phone(w, h, scale, landscape)
        fit, layout, missing = phone_layout(page, out_dir, name)
        problems = canvas_fills(fit)
        checks.append((f"phone {name}: canvas fills the screen", not problems,
                       "; ".join(problems) or f"{fit['pixels'][0]}x{fit['pixels'][1]} pixels on {w}x{h}"))
        sound = bool(layout) and layout[0] == "layout: sound"
        checks.append((f"phone {name}: safe areas hold up to {PHONE_STOP}", sound,
                       " ".join(l.strip() for l in layout[:6]) or "no layout report"))
        checks.append((f"phone {name}: pictures of the {' and the '.join(PHONE_PICTURES.values())} show the play",
                       not missing, f"no good picture of: {', '.join(missing)}" if missing else "taken at their milestones"))
        if not landscape:
            before, after, closed = phone_tap(page, out_dir)
            checks.append(("phone: audio waits for the first touch", before == "suspended" and after == "running",
                           f"{before} before the touch, {after} after it"))
            checks.append(("phone: a tap on an on-screen button works", closed,
                           "the accept button " + ("led on to the daily reward" if closed else "did not answer the touch")))
            parked, highest = phone_lift(page, out_dir)
            checks.append(("phone: a finger on the lift lever flies the helicopter up", highest > parked + LIFT_CLIMB,
                           f"from {parked:.1f} up to {highest:.1f} while the finger held the lever"))


BENCH_SECONDS = 10
# Counts the page's animation frames for a while; the game draws one picture in each.
COUNT_FRAMES = """new Promise(function (done) {
  let frames = 0;
  const start = performance.now();
  function count(now) {
    frames++;
    if (now - start < %d) requestAnimationFrame(count);
    else done(JSON.stringify({frames: frames, seconds: (now - start) / 1000}));
  }
  requestAnimationFrame(count);
})"""


def city_frame_rate(page, out_dir, world_scale=None):
    """Frames a second of the city, once the page's script has brought it up and handed over."""
    page.open("?script=/web/scripts/city.txt" + (f"&world-scale={world_scale}" if world_scale else ""))
    deadline = time.monotonic() + START_TIMEOUT + PICTURE_TIMEOUT
    while time.monotonic() < deadline and not any(l.startswith('{"scene"') for l in page.out):
        page.read(0.2)
        if page.errors:
            raise BrowserError("the page reported an error: " + page.errors[-1])
    if not any(l.startswith('{"scene"') for l in page.out):
        raise BrowserError("the city did not come up; last lines:\n  " + "\n  ".join(page.err[-10:]))
    page.read(2.0)  # the first frames of free play
    page.browser.send("Performance.enable")
    before = dict(main_thread_seconds(page.browser), gpu=gpu_process_seconds(page.browser))
    counted = json.loads(page.browser.evaluate(COUNT_FRAMES % (BENCH_SECONDS * 1000),
                                               timeout=BENCH_SECONDS + 30, await_promise=True))
    after = dict(main_thread_seconds(page.browser), gpu=gpu_process_seconds(page.browser))
    page.screenshot(os.path.join(out_dir, "web-bench-city.png"))
    per_frame = {k: (after[k] - before[k]) / counted["frames"] * 1000 for k in after}
    return counted["frames"] / counted["seconds"], per_frame


def main_thread_seconds(browser):
    """Seconds the page's main thread has spent so far: in script (the game's wasm and its WebGL
    calls) and in all its tasks (script, layout, painting and waiting on the GPU process)."""
    metrics = {m["name"]: m["value"] for m in browser.send("Performance.getMetrics")["metrics"]}
    return {"script": metrics.get("ScriptDuration", 0), "tasks": metrics.get("TaskDuration", 0)}


def gpu_process_seconds(browser):
    """CPU seconds Chromium's GPU process has used so far, over all its threads: with software
    WebGL the rasteriser's work, which goes on beside the page's main thread, not in it."""
    processes = {}  # pid: (parent, is the GPU process, CPU ticks)
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                gpu = b"--type=gpu-process" in f.read()  # Chromium rewrites its title: one string
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        processes[int(entry)] = (int(fields[1]), gpu, int(fields[11]) + int(fields[12]))

    def ours(pid):
        while pid > 1 and pid in processes:
            if pid == browser.process.pid:
                return True
            pid = processes[pid][0]
        return False
    ticks = sum(t for pid, (_, gpu, t) in processes.items() if gpu and ours(pid))
    return ticks / os.sysconf("SC_CLK_TCK")


def bench(options, build, out_dir):
    width, height = (int(n) for n in options.size.split("x"))
    server = serve(build)
    profile = tempfile.mkdtemp(prefix="streetline-chromium-")
    browser = Chromium(options.chromium, profile, width, height, os.path.join(out_dir, "web-chromium.log"))
    try:
        browser.open_page(width, height)
        fps, per_frame = city_frame_rate(Page(browser, f"http://127.0.0.1:{server.server_address[1]}"), out_dir,
                                         options.world_scale)
        print(f"web: the city draws at {fps:.1f} frames a second ({width}x{height}, software WebGL, "
              f"over {BENCH_SECONDS} s); a frame of {1000 / fps:.1f} ms has {per_frame['script']:.1f} ms "
              f"of script and {per_frame['tasks']:.1f} ms of main-thread tasks, and {per_frame['gpu']:.0f} ms "
              f"of the GPU process's CPU time (all its threads; load average {os.getloadavg()[0]:.0f})")
        return 0
    except BrowserError as e:
        print(f"web: FAILED: {e}")
        return 1
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_web")
    parser.add_argument("--desktop", help="the desktop streetline binary whose autoplay sets the milestones")
    parser.add_argument("--out", help="where the pictures and the log go (default: BUILD_WEB)")
    parser.add_argument("--bench", action="store_true", help="measure the city's frame rate instead")
    parser.add_argument("--size", default=f"{WIDTH}x{HEIGHT}", help="the page's size for --bench (WxH)")
    parser.add_argument("--world-scale", help="for --bench: the page's world-scale (default: the page's own)")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    options = parser.parse_args()
    build = os.path.abspath(options.build_web)
    out_dir = os.path.abspath(options.out or build)
    os.makedirs(out_dir, exist_ok=True)
    for name in ("streetline.html", "streetline.js", "streetline.wasm", "streetline.data"):
        if not os.path.exists(os.path.join(build, name)):
            print(f"web: FAILED: {name} is missing in {build}; build the web preset first", file=sys.stderr)
            return 1

    if options.bench:
        return bench(options, build, out_dir)

    checks = []  # (name, ok, detail)
    if not options.desktop:
        print("web: FAILED: --desktop names the desktop streetline whose autoplay sets the milestones", file=sys.stderr)
        return 1
    expected = desktop_milestones(options.desktop)
    if not expected:
        print(f"web: FAILED: the desktop autoplay of {options.desktop} reached no milestone", file=sys.stderr)
        return 1
    server = serve(build)
    base_url = f"http://127.0.0.1:{server.server_address[1]}"
    profile = tempfile.mkdtemp(prefix="streetline-chromium-")
    try:
        browser = Chromium(options.chromium, profile, WIDTH, HEIGHT, os.path.join(out_dir, "web-chromium.log"))
    except (OSError, BrowserError) as e:
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
        print(f"web: FAILED: Chromium did not start ({options.chromium}): {e}", file=sys.stderr)
        return 1
    started = time.monotonic()
    try:
        browser.open_page(WIDTH, HEIGHT)
        page = Page(browser, base_url)
        try:
            lines, load_seconds, splash_seconds = play_autoplay(page, out_dir)
        finally:
            save_page_log(page, os.path.join(out_dir, "web-autoplay.log"))
        reached = reached_milestones(lines)
        # Each milestone as often as the desktop reaches it ("fired with the on-screen button" once a mission).
        steps = [milestone_step(m) for m in expected]
        missing = sorted((collections.Counter(steps) - collections.Counter(map(milestone_step, reached))).elements(),
                         key=steps.index)
        checks.append(("autoplay milestones", not missing,
                       f"{len(reached)} reached" + (f"; missing: {', '.join(missing)}" if missing else "")))
        stored = stored_keys(lines)
        checks.append(("autoplay stored the purchase", stored.get("car_owned_1") == 1,
                       f"car_owned_1 = {stored.get('car_owned_1')}"))
        wait_for_sync(page)
        kept = reloaded_store(page, out_dir)
        lost = {k: v for k, v in stored.items() if kept.get(k) != v}
        checks.append(("store kept across a reload", bool(stored) and not lost,
                       f"{len(stored)} keys" + (f"; differ after the reload: {lost} vs " +
                                                 str({k: kept.get(k) for k in lost}) if lost else "")))
        speed = next((l.strip() for l in lines if l.startswith("  game time")), "")
        print(f"web: page started in {load_seconds:.2f} s, splash after "
              f"{splash_seconds if splash_seconds is None else round(splash_seconds, 2)} s; {speed}")
        phone_checks(browser, base_url, out_dir, checks)
    except BrowserError as e:
        checks.append(("browser run", False, str(e)))
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    for name, ok, detail in checks:
        print(f"web: {'ok  ' if ok else 'FAIL'} {name}: {detail}")
    failed = sum(1 for _, ok, _ in checks if not ok)
    print(f"web: browser test took {time.monotonic() - started:.0f} s; pictures in {out_dir}")
    print(f"web: {len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
