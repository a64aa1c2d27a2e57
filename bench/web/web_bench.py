#!/usr/bin/python3
"""The browser version's figures, measured in headless Chromium with a phone's screen:
download size (every file of the page, gzip -9), time from navigation to the first drawn frame
to the title screen of a returning player and from its tap to the home screen (when the home
screen's main button can be tapped), memory of the tab, and frame times on
the home screen. Budgets: download <= 15 MB, first frame <= 1 s, home <= 2 s, frames within 16.7 ms.

  bench/web/web_bench.py [--runs N] [--page build/web/page]
"""
import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser  # noqa: E402

TERMS_TOGGLE = "PopUpLayer/KiyakuPopUp/Bg/Toggle"
TERMS_START = "PopUpLayer/KiyakuPopUp/Bg/StartGame"
GO_MAIN = "U1/Pages/Viewport/Content/Menu/GoMain"
TITLE_START = "U20/Bg/Start"
HOME_FRAMES_SCRIPT = """
var done = arguments[arguments.length - 1], times = [], last = null;
function tick(now) {
  if (last !== null) times.push(now - last);
  last = now;
  if (times.length < 300) requestAnimationFrame(tick); else done(times);
}
requestAnimationFrame(tick);
"""


def download_size(page):
    total = 0
    for name in sorted(os.listdir(page)):
        with open(os.path.join(page, name), "rb") as f:
            size = len(gzip.compress(f.read(), 9))
        print("  %-22s %8.2f MB compressed" % (name, size / 1e6))
        total += size
    return total


def renderer_memory(driver_pid):
    """Resident memory of the renderer processes started under this chromedriver (the page's tab)."""
    parents, commands = {}, {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as f:
                parents[int(pid)] = int(f.read().rsplit(")", 1)[1].split()[1])
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                commands[int(pid)] = f.read()
        except OSError:
            pass

    def under_driver(pid):
        while pid > 1:
            if pid == driver_pid:
                return True
            pid = parents.get(pid, 0)
        return False

    total = 0
    for pid, command in commands.items():
        if b"--type=renderer" in command and under_driver(pid):
            try:
                with open("/proc/%d/status" % pid) as f:
                    total += next(int(line.split()[1]) * 1024 for line in f if line.startswith("VmRSS:"))
            except (OSError, StopIteration):
                pass
    return total


def milliseconds_until(b, check, timeout=60):
    b.wait_for("the page", check, timeout)
    return b.run("return performance.now();")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", default=os.path.join(browser.ROOT, "build", "web", "page"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    print("download:")
    size = download_size(args.page)
    print("  all %.2f MB compressed (budget 15 MB)" % (size / 1e6))

    server = browser.Server(args.page)
    b = browser.Browser()
    try:
        # A first start, so that the runs measured are those of a returning player.
        b.open(server.url)
        b.wait_for("the first frame", b.started)
        b.tap(TERMS_TOGGLE)
        b.tap(TERMS_START)
        b.wait_tappable(GO_MAIN)
        first, title, home = [], [], []
        for _ in range(args.runs):
            b.reload()
            first.append(b.wait_for("the first frame", b.started))
            title.append(milliseconds_until(b, lambda: b.tap_point(TITLE_START)))
            b.tap(TITLE_START)
            tapped = b.run("return performance.now();")
            home.append(milliseconds_until(b, lambda: b.tap_point(GO_MAIN)) - tapped)
        print("first frame: median %.0f ms of %d runs (budget 1000 ms)" % (statistics.median(first), len(first)))
        print("title screen ready to tap: median %.0f ms from navigation" % statistics.median(title))
        print("home after the title's tap: median %.0f ms (budget 2000 ms)" % statistics.median(home))
        time.sleep(2)
        frames = sorted(b._call("POST", b.session + "/execute/async", {"script": HOME_FRAMES_SCRIPT, "args": []}))
        print("home frames: median %.2f ms, p95 %.2f ms, max %.2f ms of %d (budget 16.7 ms)"
              % (frames[len(frames) // 2], frames[len(frames) * 95 // 100], frames[-1], len(frames)))
        renderers = renderer_memory(b.driver.pid)
        heap = b.run("return Module.HEAP8 ? Module.HEAP8.length : -1;")
        print("tab memory: %.1f MB resident in the page's renderer process (the program's memory %.1f MB)"
              % (renderers / 1e6, heap / 1e6))
    finally:
        b.close()
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
