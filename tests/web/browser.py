"""The browser side of the web tests and benchmarks: the page served on loopback, Debian's Chromium
driven through chromedriver's WebDriver protocol (plain HTTP and JSON, so only Python's standard
library), a phone's viewport with touch, and the game's own answers (src/app/WebPage.cpp). Run by
Debian's python3, for its numpy and PIL."""
import base64
import io
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import numpy
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CANVAS_W, CANVAS_H = 750, 1334
PHONE = {"width": 390, "height": 844, "pixelRatio": 3, "touch": True}
PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
               "Chrome/156.0.0.0 Mobile Safari/537.36")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def find_chromium():
    for name in (os.environ.get("QM_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no Chromium on PATH (set QM_CHROMIUM)")


class Server:
    """scripts/web-serve.py on a free loopback port."""

    def __init__(self, page):
        self.process = subprocess.Popen(
            ["python3", os.path.join(ROOT, "scripts", "web-serve.py"), "--page", page, "--port", "0"],
            stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("Quillmere: "):
            self.close()
            raise RuntimeError("the page server did not start: " + line)
        self.url = line.split(" ", 1)[1]

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()


class Browser:
    """One Chromium with a phone's screen and touch, through chromedriver."""

    def __init__(self, device=PHONE):
        self.profile = tempfile.mkdtemp(prefix="qm-chromium-")
        self.port = free_port()
        self.driver = subprocess.Popen(["chromedriver", "--port=%d" % self.port],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = "http://127.0.0.1:%d" % self.port
        self.session = None
        deadline = time.monotonic() + 30
        while True:
            try:
                if self._call("GET", "/status")["ready"]:
                    break
            except (urllib.error.URLError, ConnectionError):
                pass
            if time.monotonic() > deadline:
                self.close()
                raise RuntimeError("chromedriver did not start")
            time.sleep(0.1)
        args = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--user-data-dir=" + self.profile,
                # The game's first language follows navigator.language; the pictures compared
                # are of the Japanese first start.
                "--lang=ja-JP"]
        # Chromium refuses to start as root with its sandbox on; the project's players are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        options = {"binary": find_chromium(), "args": args,
                   "prefs": {"intl.accept_languages": "ja-JP,ja"},
                   "mobileEmulation": {"deviceMetrics": device, "userAgent": PHONE_AGENT}}
        answer = self._call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": options,
            "goog:loggingPrefs": {"browser": "ALL"}}}})
        self.session = "/session/" + answer["sessionId"]

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read()).get("value")
        except urllib.error.HTTPError as error:
            raise RuntimeError("WebDriver %s %s: %s" % (method, path, error.read().decode()[:500]))

    def close(self):
        if self.session:
            try:
                self._call("DELETE", self.session)
            except Exception:
                pass
        self.driver.terminate()
        self.driver.wait(timeout=10)
        shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url):
        self._call("POST", self.session + "/url", {"url": url})

    def reload(self):
        self._call("POST", self.session + "/refresh", {})

    def run(self, script, *args):
        return self._call("POST", self.session + "/execute/sync", {"script": script, "args": list(args)})

    def cdp(self, command, params=None):
        return self._call("POST", self.session + "/goog/cdp/execute", {"cmd": command, "params": params or {}})

    def console(self):
        """What the page wrote to its console since the last call."""
        return [entry["message"] for entry in self._call("POST", self.session + "/se/log", {"type": "browser"})]

    def screenshot(self):
        return base64.b64decode(self._call("GET", self.session + "/screenshot"))

    def wait_for(self, what, check, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            value = check()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("waited %d s for %s" % (timeout, what))
            time.sleep(0.1)

    # The game's answers.
    def started(self):
        return self.run("return window.quillmereFirstFrame || null;")

    def tree(self):
        return self.run("return Module._qm_tree ? UTF8ToString(Module._qm_tree()) : '';")

    def audio(self):
        """The page's audio context state ('suspended', 'running', 'none'), the track the game
        plays and how many seconds of it the page's sound has taken (-1 while none plays)."""
        state, answer = self.run("""
            if (!Module._qm_audio) return ['none', 'closed'];
            return [Module.audioState(), UTF8ToString(Module._qm_audio())];""")
        if answer == "closed":
            return state, None, -1.0
        track, seconds = answer.rsplit(" ", 1)
        return state, track, float(seconds)

    def to_page(self, world):
        """A canvas point (world units, origin at the bottom left) in the page's CSS pixels: the
        canvas is letterboxed inside the canvas element as on the desktop."""
        left, top, width, height = self.run(
            "var b = Module.canvas.getBoundingClientRect(); return [b.left, b.top, b.width, b.height];")
        scale = min(width / CANVAS_W, height / CANVAS_H)
        x0, y0 = left + (width - CANVAS_W * scale) / 2, top + (height - CANVAS_H * scale) / 2
        return (round(x0 + world[0] * scale), round(y0 + (CANVAS_H - world[1]) * scale))

    def tap_point(self, path):
        """The object's tap point in the page's CSS pixels, or None while it cannot be tapped."""
        answer = self.run("""
            if (!window.quillmereFirstFrame) return null;
            return Module.ccall('qm_tap_point', 'string', ['string'], [arguments[0]]);""", path)
        if not answer or answer.startswith("error"):
            return None
        return self.to_page([float(v) for v in answer.split()])

    def wait_tappable(self, path, timeout=60):
        return self.wait_for(path + " to be tappable", lambda: self.tap_point(path), timeout)

    def touch(self, steps):
        self._call("POST", self.session + "/actions", {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": steps}]})

    def tap(self, path, timeout=60):
        x, y = self.wait_tappable(path, timeout)
        self.touch([{"type": "pointerMove", "duration": 0, "x": x, "y": y, "origin": "viewport"},
                    {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 60},
                    {"type": "pointerUp", "button": 0}])

    def flick(self, from_xy, to_xy, duration_ms=120):
        self.touch([{"type": "pointerMove", "duration": 0, "x": from_xy[0], "y": from_xy[1], "origin": "viewport"},
                    {"type": "pointerDown", "button": 0},
                    {"type": "pointerMove", "duration": duration_ms, "x": to_xy[0], "y": to_xy[1],
                     "origin": "viewport"},
                    {"type": "pointerUp", "button": 0}])

    def back(self):
        """The browser's back, as a phone's back gesture gives it."""
        self.run("history.back();")

    def capture(self):
        """The game's last frame, canvas-sized, as an array of RGBA rows."""
        data = self.run("""
            var problem = Module.ccall('qm_capture', 'string', ['string'], ['/tmp/capture.png']);
            if (problem) return 'error: ' + problem;
            var bytes = FS.readFile('/tmp/capture.png'), text = '';
            for (var i = 0; i < bytes.length; i += 0x8000)
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            return btoa(text);""")
        if data.startswith("error: "):
            raise AssertionError("the canvas capture failed: " + data)
        return decode_png(base64.b64decode(data))


def decode_png(data):
    """The picture as an array of RGBA rows."""
    return numpy.asarray(Image.open(io.BytesIO(data)).convert("RGBA"))


def difference(a, b):
    """Share of pixels whose colour differs by more than 48 in some channel, and the mean
    difference per channel, of two pictures of the same size."""
    if a.shape != b.shape:
        raise AssertionError("pictures of different sizes: %s and %s" % (a.shape, b.shape))
    d = numpy.abs(a[:, :, :3].astype(numpy.int16) - b[:, :, :3].astype(numpy.int16))
    return float((d.max(axis=2) > 48).mean()), float(d.mean())
