#!/usr/bin/python3
"""The README's ./run on a fresh copy of this tree, as a newcomer meets it.

  run_command.py BUILD_DIR SOURCE_DIR

Copies the tree's files (those git tracks or would track, as a clone has them)
into a folder of the build, then, in a fresh home with no desktop session:

- runs `CMAKE_BUILD_PARALLEL_LEVEL=2 ./run` and waits, through the web
  engine's debugging interface, for the catalogue's home page from the copy's
  own demo data folder; reads the build's log (build/.ninja_log): no file
  under tests/ or bench/ was built, and never more than two at a time, and
  two at a time were;
- in another fresh home starts the copy's build/varnelcd before any setup
  (the natural first try) on a virtual display, answers its message with
  Enter as a user would, and finds no settings file written; then ./run shows
  the home page there too, on the copy's own settings.

The compiler cache (ccache), where there is one, only makes the copy's build
faster; the verdict never depends on it.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = os.path.abspath(sys.argv.pop(1))
SOURCE = os.path.abspath(sys.argv.pop(1))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
from program_start import Started, VirtualDisplay, file_address  # noqa: E402

COPY = os.path.join(BUILD, "readme-run", "tree")


def copy_tree():
    """The tree's own files, as a fresh clone of it holds them (with the changes not yet committed)."""
    shutil.rmtree(os.path.dirname(COPY), ignore_errors=True)
    listing = subprocess.run(["git", "-C", SOURCE, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                             capture_output=True, check=True).stdout
    for name in sorted(set(listing.decode().split("\0")) - {""}):
        source = os.path.join(SOURCE, name)
        if not os.path.lexists(source):
            continue
        target = os.path.join(COPY, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target, follow_symlinks=False)


def build_runs():
    """The build log's steps, by run of ninja: lists of (start ms, end ms, outputs). A run appends each step
    as it ends, one line an output, timed from the run's own start, so a step that ends earlier than the one
    before it begins the next run (ninja starts anew after it has regenerated its build file)."""
    runs = [[]]
    with open(os.path.join(COPY, "build", ".ninja_log"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            start, end, _, output, _ = line.rstrip("\n").split("\t")
            start, end = int(start), int(end)
            steps = runs[-1]
            if steps and (start, end) == steps[-1][:2]:
                steps[-1][2].append(output)
                continue
            if steps and end < steps[-1][1]:
                runs.append([])
            runs[-1].append((start, end, [output]))
    return runs


def most_at_once(steps):
    """The most steps of one run that ran at the same time."""
    events = sorted([(start, 1) for start, _, _ in steps] + [(end, -1) for _, end, _ in steps])
    running = most = 0
    for _, change in events:
        running += change
        most = max(most, running)
    return most


def build_environment():
    """./run's environment here: two files at a time. scripts/build.sh takes the compiler cache where there
    is one, keyed on paths inside the tree; the cache is this user's, not the fresh home's, so the copy
    mostly builds from what the tree's own build compiled."""
    env = {"CMAKE_BUILD_PARALLEL_LEVEL": "2", "MAKEFLAGS": ""}
    if shutil.which("ccache"):
        cache = subprocess.run(["ccache", "-k", "cache_dir"], capture_output=True, text=True).stdout.strip()
        if cache:
            env["CCACHE_DIR"] = cache
    return env


class RunCommand(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("git") is None or not os.path.isdir(os.path.join(SOURCE, ".git")) and \
                not os.path.isfile(os.path.join(SOURCE, ".git")):
            raise unittest.SkipTest("the tree is no git checkout")
        copy_tree()
        cls.work = tempfile.mkdtemp(prefix="varnel-run-")
        cls.home_page = file_address(os.path.join(COPY, "build", "demo-data", "www", "page2f.html"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)
        shutil.rmtree(os.path.dirname(COPY), ignore_errors=True)

    def home(self, name):
        home = os.path.join(self.work, name)
        os.makedirs(home)
        return home

    def run_shows_home_page(self, home):
        run = Started(["./run"], home, cwd=COPY, **build_environment())
        try:
            shown = run.shows(self.home_page, limit=None)
        finally:
            output = run.stop()
        self.assertTrue(shown, "./run showed no home page; it said:\n" + output[-4000:])

    def test_1_run_builds_only_what_it_starts_and_shows_the_demo_data(self):
        home = self.home("newcomer")
        self.run_shows_home_page(home)
        runs = build_runs()
        outputs = [output for steps in runs for _, _, step in steps for output in step]
        self.assertIn("varnelcd", outputs)
        self.assertEqual([o for o in outputs if re.match(r"(tests|bench)/", o)], [], "built for no use of ./run")
        self.assertEqual(max(most_at_once(steps) for steps in runs), 2,
                         "CMAKE_BUILD_PARALLEL_LEVEL=2 is two at a time: %s" % [most_at_once(s) for s in runs])
        # The copy's catalogue keeps its settings in the copy, never in the home.
        self.assertFalse(os.path.exists(settings_file(home)))
        with open(os.path.join(COPY, "build", "run-home", "VarnelCD.INI"), encoding="utf-8") as f:
            self.assertIn("CDLoc=" + os.path.join(COPY, "build", "demo-data"), f.read().splitlines())

    def test_2_the_program_started_first_leaves_run_free(self):
        home = self.home("first try")
        with VirtualDisplay() as display:
            start = Started([os.path.join(COPY, "build", "varnelcd")], home, display=display.name)
            display.answer("Varnel CD")
            status = start.end()
        self.assertEqual(status, 0, start.output[-2000:])
        self.assertFalse(os.path.exists(settings_file(home)), "a start that could not set up wrote a settings file")
        self.run_shows_home_page(home)


def settings_file(home):
    return os.path.join(home, ".config", "varnelcd", "VarnelCD.INI")


if __name__ == "__main__":
    unittest.main(verbosity=2)
