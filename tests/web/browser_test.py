#!/usr/bin/python3
"""The browser version played as a player plays it on a phone: headless Chromium at 390 x 844
CSS pixels (device pixel ratio 3) with touch, from the first start through the terms, the home
screen (whose music plays from the first touch on), a screen and the browser's back, a flick of the pair carousel, to the first lines of a
chapter; then a reload, which must find the record kept. Each settled state is compared with the
desktop build's picture of the same state, played by the same steps (--headless --script)."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

TERMS_TOGGLE = "PopUpLayer/KiyakuPopUp/Bg/Toggle"
TERMS_START = "PopUpLayer/KiyakuPopUp/Bg/StartGame"
TITLE_START = "U20/Bg/Start"
GO_MAIN = "U1/Pages/Viewport/Content/Menu/GoMain"
GO_VOLUMES = "U2_1/Body/Info/GoVolumes"
HEADER_BACK = "TopMenu/SceneTitle/Back"
FIRST_VOLUME = "U2_2/Body/List/Viewport/Content/1"
READ = "U2_3/Body/ReadButton"
MESSAGE_WINDOW = "NovelLayer/NovelPlayer/Game/Window"

# The desktop's run of the same states; every picture is taken once the screen has settled.
DESKTOP_SCRIPT = """
wait 1200
tap {TERMS_TOGGLE}
tap {TERMS_START}
wait 150
screenshot {out}/home.png
tap {GO_MAIN}
wait 60
tap {HEADER_BACK}
wait 60
flick left
wait 120
screenshot {out}/flicked.png
tap {GO_MAIN}
wait 60
tap {GO_VOLUMES}
wait 60
tap {FIRST_VOLUME}
wait 60
tap {READ}
wait 300
screenshot {out}/reading.png
dump {out}/reading.txt
"""

# Same pixels within a small tolerance: text and pictures are drawn by the same code from the
# same files, but WebGL and the desktop renderer may round edges differently, and the home
# screen's drifting background circles stand where the page's own clock has taken them (3.3 %
# of the pixels once on a loaded machine).
MAX_DIFFERING_SHARE = 0.05
MAX_MEAN_DIFFERENCE = 3.0
SETTLE_SECONDS = 2.5

ARGS = None


def message_lines(tree):
    """The texts shown in the novel player's message window, as the tree dump lists them."""
    lines = []
    for line in tree.splitlines():
        if line.startswith(MESSAGE_WINDOW) and " [on] " in line:
            found = re.search(r'"((?:[^"\\]|\\.)*)"$', line)
            if found and found.group(1).strip():
                lines.append(found.group(1))
    return lines


class BrowserPlay(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="qm-web-test-")
        script = os.path.join(cls.out, "desktop.script")
        with open(script, "w") as f:
            f.write(DESKTOP_SCRIPT.format(out=cls.out, **globals()))
        desktop = subprocess.run(
            [ARGS.desktop, "--headless", "--assets", ARGS.assets, "--resources", ARGS.resources,
             "--data-dir", os.path.join(cls.out, "desktop-data"), "--database-file",
             os.path.join(cls.out, "desktop-online.db"), "--script", script],
            capture_output=True, text=True, timeout=300,
            # The same Japanese first start as the browser's (the game follows the locale).
            env=dict(os.environ, LANG="ja_JP.UTF-8", LC_ALL="", LC_MESSAGES=""))
        if desktop.returncode != 0:
            raise RuntimeError("the desktop run failed: " + desktop.stderr[-2000:])
        cls.server = browser.Server(ARGS.page)
        cls.browser = browser.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.out, ignore_errors=True)

    def desktop_picture(self, name):
        with open(os.path.join(self.out, name), "rb") as f:
            return browser.decode_png(f.read())

    def assertSamePicture(self, name):
        browser.time.sleep(SETTLE_SECONDS)
        page = self.browser.capture()
        with open(os.path.join(ARGS.artifacts, "web-" + name), "wb") as f:
            browser.Image.fromarray(page).save(f, "PNG")
        with open(os.path.join(ARGS.artifacts, "web-screen-" + name), "wb") as f:
            f.write(self.browser.screenshot())
        share, mean = browser.difference(page, self.desktop_picture(name))
        self.assertLessEqual(share, MAX_DIFFERING_SHARE, "%s: %.1f%% of the pixels differ from the desktop's"
                             % (name, share * 100))
        self.assertLessEqual(mean, MAX_MEAN_DIFFERENCE, "%s: mean difference %.2f" % (name, mean))

    def run(self, result=None):
        # What the page showed when a step failed, for whoever reads the failure.
        outcome = super().run(result)
        if result is not None and (result.failures or result.errors):
            with open(os.path.join(ARGS.artifacts, "failed-screen.png"), "wb") as f:
                f.write(self.browser.screenshot())
            with open(os.path.join(ARGS.artifacts, "failed-tree.txt"), "w", encoding="utf-8") as f:
                f.write(self.browser.tree())
        return outcome

    def test_first_start_to_a_chapter_then_reload(self):
        b = self.browser
        b.open(self.server.url)
        b.wait_for("the first frame", b.started, timeout=60)
        # The game asks for its home track at once; the page's music waits for the first touch
        # (headless Chromium lets the audio context run without one, so its state proves nothing).
        b.wait_for("the home track to be asked for", lambda: b.audio()[1] == "home", timeout=60)
        self.assertLessEqual(b.audio()[2], 0.0, "the home track was heard before any touch")
        b.tap(TERMS_TOGGLE)
        b.wait_for("the home track to play after the first touch",
                   lambda: b.audio()[0] == "running" and b.audio()[1] == "home" and b.audio()[2] > 0, timeout=30)
        b.tap(TERMS_START)
        b.wait_tappable(GO_MAIN)
        self.assertSamePicture("home.png")

        # A screen and the browser's back gesture to leave it.
        b.tap(GO_MAIN)
        b.wait_tappable(GO_VOLUMES)
        b.back()
        b.wait_tappable(GO_MAIN)
        self.assertFalse("\nU2_1 [on]" in b.tree(), "the pair screen is still open after the back")

        # A finger flicking the pair carousel to the next pair, where the desktop's "flick left" does.
        centre = (browser.CANVAS_W / 2, browser.CANVAS_H / 2)
        b.flick(b.to_page((centre[0] + 150, centre[1])), b.to_page((centre[0] - 150, centre[1])))
        self.assertSamePicture("flicked.png")

        b.tap(GO_MAIN)
        b.tap(GO_VOLUMES)
        b.tap(FIRST_VOLUME)
        b.tap(READ)
        desktop_tree = open(os.path.join(self.out, "reading.txt"), encoding="utf-8").read()
        wanted = message_lines(desktop_tree)
        self.assertTrue(wanted, "the desktop run shows no chapter text")
        b.wait_for("the chapter's first lines", lambda: message_lines(b.tree()) == wanted, timeout=60)
        self.assertSamePicture("reading.png")

        # The record is in the browser's storage: after a reload a returning player gets the title
        # screen, not the terms of a first start, and goes home from there.
        b.reload()
        b.wait_for("the first frame after the reload", b.started, timeout=60)
        b.tap(TITLE_START)
        self.assertFalse("KiyakuPopUp [on]" in b.tree(), "the terms were asked again after a reload")
        b.wait_tappable(GO_MAIN)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True, help="the browser build's page folder")
    parser.add_argument("--desktop", required=True, help="the desktop program")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--artifacts", required=True, help="folder for the browser's pictures")
    ARGS, rest = parser.parse_known_args()
    os.makedirs(ARGS.artifacts, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
