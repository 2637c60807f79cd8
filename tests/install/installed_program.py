#!/usr/bin/python3
"""The installed program, as a packager and a new user meet it.

  installed_program.py BUILD_DIR SOURCE_DIR

Installs the build into a fresh prefix (cmake --install), checks what lands
where, validates the desktop entry and the software-centre entry with the
desktop's own validators, reads the icons' sizes, then starts the installed
bin/varnelcd for a user who has never run it (a fresh home, offscreen) and
waits, through the web engine's own debugging interface, for the catalogue's
home page from the installed data folder. Last, a configure with tests off
must not need GoogleTest or Google Benchmark.
"""
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

BUILD = os.path.abspath(sys.argv.pop(1))
SOURCE = os.path.abspath(sys.argv.pop(1))
DESKTOP_ID = "com.varnel.VarnelCD"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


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

    def test_a_new_user_starts_on_the_installed_data(self):
        home = os.path.join(self.work, "home")
        os.makedirs(home)
        runtime = tempfile.mkdtemp(prefix="varnel-runtime-")
        os.chmod(runtime, 0o700)
        port = free_port()
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen",
                   QTWEBENGINE_DISABLE_SANDBOX="1", QTWEBENGINE_REMOTE_DEBUGGING="127.0.0.1:%d" % port)
        for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
            env.pop(key, None)
        program = subprocess.Popen([self.path("bin", "varnelcd")], env=env, cwd=home,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        home_page = "file://" + self.path("share", "varnelcd", "www", "page2f.html")
        shown = None
        try:
            deadline = time.monotonic() + 90
            while time.monotonic() < deadline and program.poll() is None and not shown:
                time.sleep(0.5)
                try:
                    with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=2) as r:
                        pages = json.load(r)
                except OSError:
                    continue
                shown = next((p["url"] for p in pages if p.get("url") == home_page), None)
        finally:
            if program.poll() is None:
                program.send_signal(signal.SIGTERM)
            try:
                output = program.communicate(timeout=20)[0].decode(errors="replace")
            except subprocess.TimeoutExpired:
                program.kill()
                output = program.communicate()[0].decode(errors="replace")
            shutil.rmtree(runtime, ignore_errors=True)
        self.assertEqual(shown, home_page, "the program said: " + output[-2000:])
        settings = os.path.join(home, ".config", "varnelcd", "VarnelCD.INI")
        with open(settings, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("CDLoc=" + self.path("share", "varnelcd"), text.splitlines())
        self.assertTrue(os.path.isfile(os.path.join(home, ".local", "share", "varnelcd", "VarnelProjFolder.dta")))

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
