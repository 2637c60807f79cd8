#!/usr/bin/python3
"""scripts/layers on a tree of a few files, with the program's own floors and layer lines.

  layers_check.py SOURCE_DIR

Each case writes one include into a folder of its own and runs the script as
the build does (--quiet): an include the compiler would refuse (up, across,
or of a folder the layer does not see) fails the script and names the file,
the line and why; one the layer sees passes.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1))

# (the file, what it includes, refused, words the refusal holds)
CASES = [
    ("adapters/qt/Probe.cpp", "update/Installer.h", True, ["its layer sees only ports toolbox"]),
    ("adapters/qt/Probe.cpp", "mainwindow/frmMain.h", True, ["its layer sees only ports toolbox"]),
    ("adapters/ftp/Probe.cpp", "app/App.h", True, ["its layer sees only ports toolbox"]),
    ("views/main/Probe.cpp", "projects/frmPickList.h", True, ["its layer sees only"]),
    ("mainwindow/Probe.cpp", "pages/CatalogPages.h", True, ["across"]),
    ("contracts/Probe.cpp", "pages/CatalogPages.h", True, ["up"]),
    ("pages/Probe.cpp", "../mainwindow/frmMain.h", True, ["relative include"]),
    ("adapters/qt/Probe.cpp", "ports/Browser.h", False, []),
    ("views/picklist/Probe.cpp", "projects/frmPickList.h", False, []),
    ("composition/Probe.cpp", "mainwindow/frmMain.h", False, []),
]


class LayersCheck(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="varnel-layers-")
        for name in ("scripts/layers", "cmake/Floors.cmake", "CMakeLists.txt"):
            os.makedirs(os.path.join(self.tree, os.path.dirname(name)), exist_ok=True)
            shutil.copy(os.path.join(SOURCE, name), os.path.join(self.tree, name))

    def tearDown(self):
        shutil.rmtree(self.tree, ignore_errors=True)

    def run_layers(self):
        return subprocess.run([sys.executable, os.path.join(self.tree, "scripts/layers"), "--quiet"],
                              capture_output=True, text=True)

    def test_an_include_passes_only_where_the_build_would_compile_it(self):
        for name, included, refused, words in CASES:
            with self.subTest(file=name, include=included):
                path = os.path.join(self.tree, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write('// a probe\n#include "%s"\n' % included)
                run = self.run_layers()
                os.remove(path)
                self.assertEqual(run.returncode, 1 if refused else 0, run.stderr)
                if refused:
                    self.assertIn("%s:2: " % name, run.stderr)
                    for word in words:
                        self.assertIn(word, run.stderr)
                else:
                    self.assertEqual(run.stderr, "")


if __name__ == "__main__":
    unittest.main()
