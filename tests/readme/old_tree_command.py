#!/usr/bin/python3
"""The README's command that makes the older tree for bench/compare-window.

  old_tree_command.py SOURCE_DIR

Reads the `git worktree add` line of the README ("Measuring speed at catalogue
scale") and runs it, with its folder moved into a temporary one, in a
repository whose branch main is checked out, as a developer's own clone has
it: the line must make the older tree there.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1))


def readme_line():
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        lines = [line.split("#")[0].strip() for line in f if line.strip().startswith("git worktree add")]
    assert len(lines) == 1, lines
    return lines[0]


class OldTreeCommand(unittest.TestCase):
    def setUp(self):
        if shutil.which("git") is None:
            self.skipTest("no git on this machine")
        self.work = tempfile.mkdtemp(prefix="varnel-old-tree-")
        self.repo = os.path.join(self.work, "repo")
        env = dict(os.environ, GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@example.invalid",
                   GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@example.invalid")
        self.env = env
        for args in (["init", "-q", "-b", "main", self.repo], ["-C", self.repo, "-c", "commit.gpgsign=false", "commit", "-q", "--allow-empty", "-m", "x"]):
            subprocess.run(["git", *args], check=True, env=env)

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def test_the_old_tree_is_made_while_main_is_checked_out(self):
        words = shlex.split(readme_line())
        self.assertIn("/tmp/old", words)
        old = os.path.join(self.work, "old")
        words = [old if w == "/tmp/old" else w for w in words]
        run = subprocess.run(words, cwd=self.repo, env=self.env, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertTrue(os.path.exists(os.path.join(old, ".git")), "no tree at " + old)


if __name__ == "__main__":
    unittest.main(verbosity=2)
