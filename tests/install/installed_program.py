#!/usr/bin/python3
"""The installed program, as a packager and a new user meet it.

  installed_program.py BUILD_DIR SOURCE_DIR

Installs the build into a fresh prefix (cmake --install), checks what lands
where, validates the desktop entry and the software-centre entry with the
desktop's own validators, reads the icons' sizes and renders the manual pages
with man, removes an install with the README's uninstall line, then starts the
installed bin/varnelcd for users in fresh homes and waits, through the web
engine's own debugging interface, for the catalogue's home page from the
installed data folder: a new user; one whose settings file a start before any
setup left; one who started it while its data folder was away, then with it;
one whose installed tree moved. A start that shows a message runs on a virtual
display (Xvfb), where xdotool answers the message as a user would. Last, a
configure with tests off must not need GoogleTest or Google Benchmark.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

BUILD = os.path.abspath(sys.argv.pop(1))
SOURCE = os.path.abspath(sys.argv.pop(1))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
from program_start import Started, VirtualDisplay, file_address  # noqa: E402
DESKTOP_ID = "com.varnel.VarnelCD"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


def readme():
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        return f.read()


def settings_text(home):
    with open(os.path.join(home, ".config", "varnelcd", "VarnelCD.INI"), encoding="utf-8") as f:
        return f.read()


class InstalledProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="varnel-install-")
        cls.prefix = os.path.join(cls.work, "prefix")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix],
                       check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_what_lands_where(self):
        for program in ("varnelcd", "varnel-setup"):
            self.assertTrue(os.access(self.path("bin", program), os.X_OK), program)
        for name in ("VarnelCD.dta", "SPVarnelCD.dta", "Prices.dta", "www/page2f.html",
                     "setup/VarnelProjFolder.dta"):
            self.assertTrue(os.path.isfile(self.path("share", "varnelcd", name)), name)
        hidden = [name for name in os.listdir(self.path("share", "varnelcd")) if name.startswith(".")]
        self.assertEqual(hidden, [], "the generator's bookkeeping is no part of the data folder")
        self.assertTrue(os.path.isfile(self.path("share", "icons", "hicolor", "scalable", "apps",
                                                 DESKTOP_ID + ".svg")))
        for size in (16, 24, 32, 48, 64, 128, 256):
            png = self.path("share", "icons", "hicolor", "%dx%d" % (size, size), "apps", DESKTOP_ID + ".png")
            self.assertEqual(png_size(png), (size, size), png)

    def test_the_desktop_validators_pass(self):
        entry = self.path("share", "applications", DESKTOP_ID + ".desktop")
        run = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(run.stdout.strip(), "", "warnings: " + run.stdout)
        with open(entry) as f:
            lines = f.read().splitlines()
        self.assertIn("Exec=varnelcd", lines)
        self.assertIn("Icon=" + DESKTOP_ID, lines)
        metainfo = self.path("share", "metainfo", DESKTOP_ID + ".metainfo.xml")
        run = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def home(self, name):
        home = os.path.join(self.work, "homes", name)
        os.makedirs(home)
        return home

    def install(self, name):
        """A prefix of its own (the class's prefix stays as installed)."""
        prefix = os.path.join(self.work, name)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        return prefix

    def shows_home_page(self, prefix, home, display=None, answer=None):
        """Starts the prefix's program in `home` and waits for the catalogue's home page from the prefix's
        data folder, answering the message titled `answer` first when one is named."""
        start = Started([os.path.join(prefix, "bin", "varnelcd")], home,
                        display=display.name if display else None,
                        **({} if display else {"QT_QPA_PLATFORM": "offscreen"}))
        try:
            if answer:
                display.answer(answer)
            shown = start.shows(file_address(os.path.join(prefix, "share", "varnelcd", "www", "page2f.html")))
        finally:
            start.stop()
        self.assertTrue(shown, "no home page; the program said: " + start.output[-2000:])

    def test_a_new_user_starts_on_the_installed_data(self):
        home = self.home("new")
        self.shows_home_page(self.prefix, home)
        self.assertIn("CDLoc=" + self.path("share", "varnelcd"), settings_text(home).splitlines())
        self.assertTrue(os.path.isfile(os.path.join(home, ".local", "share", "varnelcd", "VarnelProjFolder.dta")))

    def test_settings_a_start_left_before_the_setup_do_not_stop_it(self):
        # What a start of an earlier version wrote before any setup: the
        # installed program and varnel-setup --if-missing both set up over it.
        setup = self.path("bin", "varnel-setup")
        data = self.path("share", "varnelcd")
        for name in ("installed start", "varnel-setup"):
            with self.subTest(name):
                home = self.home("leftover " + name)
                os.makedirs(os.path.join(home, ".config", "varnelcd"))
                with open(os.path.join(home, ".config", "varnelcd", "VarnelCD.INI"), "w") as f:
                    f.write("[Settings]\nNoBackground=1\n")
                if name == "installed start":
                    self.shows_home_page(self.prefix, home)
                else:
                    env = dict(os.environ, HOME=home)
                    for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "VARNELCD_CONFIG_DIR"):
                        env.pop(key, None)
                    subprocess.run([setup, "--if-missing", data], env=env, check=True, stdout=subprocess.DEVNULL)
                    # Set up now: a second --if-missing, on another folder, leaves it as it is.
                    set_up = settings_text(home)
                    subprocess.run([setup, "--if-missing", home], env=env, check=True, stdout=subprocess.DEVNULL)
                    self.assertEqual(settings_text(home), set_up)
                lines = settings_text(home).splitlines()
                self.assertIn("CDLoc=" + data, lines)
                self.assertIn("NoBackground=1", lines)

    def test_started_without_its_data_folder_then_with_it(self):
        prefix = self.install("away")
        data = os.path.join(prefix, "share", "varnelcd")
        home = self.home("away")
        os.rename(data, data + ".away")
        with VirtualDisplay() as display:
            start = Started([os.path.join(prefix, "bin", "varnelcd")], home, display=display.name)
            display.answer("Varnel CD")
            status = start.end()
        self.assertEqual(status, 0, start.output[-2000:])
        self.assertFalse(os.path.exists(os.path.join(home, ".config", "varnelcd", "VarnelCD.INI")),
                         "a start that could not set up wrote a settings file")
        os.rename(data + ".away", data)
        self.shows_home_page(prefix, home)
        self.assertIn("CDLoc=" + data, settings_text(home).splitlines())

    def test_a_moved_tree_starts_on_its_own_data_folder(self):
        old = self.install("before the move")
        home = self.home("moved")
        self.shows_home_page(old, home)
        new = os.path.join(self.work, "after the move")
        os.rename(old, new)
        # The first start after the move tells the user once, and records the new folder.
        with VirtualDisplay() as display:
            self.shows_home_page(new, home, display, answer="Data folder moved")
        self.assertIn("CDLoc=" + os.path.join(new, "share", "varnelcd"), settings_text(home).splitlines())
        # The next start finds it in place: no message (offscreen, where one would hold the start).
        self.shows_home_page(new, home)

    def test_the_manual_pages_render_without_warnings(self):
        for program in ("varnelcd", "varnel-setup"):
            page = self.path("share", "man", "man1", program + ".1")
            run = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                                 env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MANPAGER="cat", PAGER="cat"))
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(run.stderr, "", "warnings of " + program)
            self.assertIn("NAME", run.stdout)
            self.assertIn(program + " -", run.stdout.replace("\u2010", "-"))
        # Every option varnel-setup --help names stands in its page.
        usage = subprocess.run([self.path("bin", "varnel-setup"), "--help"], capture_output=True, text=True,
                               check=True).stdout
        with open(self.path("share", "man", "man1", "varnel-setup.1"), encoding="utf-8") as f:
            page = f.read().replace("\\-", "-")
        for option in set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", usage)):
            self.assertIn(option, page)

    def test_the_readmes_uninstall_line_removes_every_file(self):
        lines = [line.split("#")[0].strip() for line in readme().splitlines()
                 if "install_manifest.txt" in line and line.startswith("    ")]
        self.assertEqual(len(lines), 1, lines)
        prefix = self.install("removed")
        with open(os.path.join(BUILD, "install_manifest.txt"), encoding="utf-8") as f:
            manifest = f.read().splitlines()
        self.assertTrue(any(" " in name for name in manifest), "no installed name with a blank to try it on")
        command = lines[0].replace("build-release/", BUILD + "/")
        subprocess.run(["bash", "-c", command], check=True)
        left = [os.path.join(folder, name) for folder, _, names in os.walk(prefix) for name in names]
        self.assertEqual(left, [])

    def test_a_build_without_tests_needs_no_test_library(self):
        build = os.path.join(self.work, "no-tests")
        run = subprocess.run(["cmake", "-S", SOURCE, "-B", build, "-G", "Ninja", "-DBUILD_TESTING=OFF",
                              "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                              "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout[-3000:] + run.stderr[-3000:])
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            cache = f.read().splitlines()
        self.assertIn("VARNEL_WERROR:BOOL=OFF", cache)


if __name__ == "__main__":
    unittest.main(verbosity=2)
