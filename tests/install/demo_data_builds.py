#!/usr/bin/python3
"""The demo data folder as a packager builds it: the same bytes from every build.

  demo_data_builds.py BUILD_DIR SOURCE_DIR

Makes the demo data folder twice as the build does (the generator, then the
static pages of data/www copied over it) and compares the two with diff -r;
then reads the creation dates that the documents and report templates carry,
with readers of their own (pdfinfo, openpyxl): SOURCE_DATE_EPOCH when the
build sets it, the release date 2000-01-15 otherwise, never the clock.
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import openpyxl

BUILD = os.path.abspath(sys.argv.pop(1))
SOURCE = os.path.abspath(sys.argv.pop(1))
GENERATOR = os.path.join(BUILD, "data", "varnel_demo_generator")
# A moment of its own: 2023-11-14 22:13:20 UTC.
EPOCH = 1700000000


def make_demo_data(folder, source_date_epoch=None):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("SOURCE_DATE_EPOCH", None)
    if source_date_epoch is not None:
        env["SOURCE_DATE_EPOCH"] = str(source_date_epoch)
    subprocess.run([GENERATOR, "--out", folder, "--sql", os.path.join(SOURCE, "data", "sql"), "--seed", "1999"],
                   env=env, check=True, stdout=subprocess.DEVNULL)
    shutil.copytree(os.path.join(SOURCE, "data", "www"), os.path.join(folder, "www"), dirs_exist_ok=True)


def pdf_creation_date(path):
    info = subprocess.run(["pdfinfo", "-isodates", path], capture_output=True, text=True, check=True).stdout
    line = next(line for line in info.splitlines() if line.startswith("CreationDate:"))
    return datetime.datetime.fromisoformat(line.split(":", 1)[1].strip().replace("Z", "+00:00"))


def files_named(folder, ending):
    return sorted(os.path.join(root, name) for root, _, names in os.walk(folder)
                  for name in names if name.lower().endswith(ending))


class DemoDataBuilds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="varnel-demo-builds-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_two_builds_are_identical_and_dated_by_the_release(self):
        first, second = os.path.join(self.work, "first"), os.path.join(self.work, "second")
        make_demo_data(first)
        make_demo_data(second)
        run = subprocess.run(["diff", "-r", first, second], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout[-3000:] + run.stderr[-3000:])
        self.dated(first, datetime.datetime(2000, 1, 15, tzinfo=datetime.timezone.utc))

    def test_source_date_epoch_dates_the_files(self):
        folder = os.path.join(self.work, "epoch")
        make_demo_data(folder, EPOCH)
        self.dated(folder, datetime.datetime.fromtimestamp(EPOCH, datetime.timezone.utc))

    def dated(self, folder, when):
        pdfs = files_named(folder, ".pdf")
        self.assertTrue(pdfs)
        for pdf in pdfs:
            self.assertEqual(pdf_creation_date(pdf), when, pdf)
        for template in ("f1Report.vts", "f2Report.vts"):
            with open(os.path.join(folder, "www", template), "rb") as f:
                book = openpyxl.load_workbook(f)
            self.assertEqual(book.properties.created, when.replace(tzinfo=None), template)


if __name__ == "__main__":
    unittest.main(verbosity=2)
