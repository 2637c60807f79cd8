"""What the tests of a started program share (tests/install, tests/readme).

A program starts in a process group of its own, with a fresh runtime folder
and the web engine's debugging interface on a free loopback port, through
which a test waits for the page it shows; a start that shows a message runs
on a virtual display of its own (Xvfb), where xdotool answers the message as
a user would. Everything started is stopped by its own id.
"""
import json
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import urllib.parse
import urllib.request

# How long a start may take to show its page or its message once built: the
# web engine starts its own processes, slowly on a machine busy with a build.
START_LIMIT = 240


def debugging_port():
    """A free loopback port for the web engine's debugging interface, below the range the system hands out to
    outgoing connections: the engine binds it only once the program runs (after ./run's build), and a port of
    that range could meanwhile be taken by any connection of the tests around."""
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            lowest = int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        lowest = 32768
    while True:
        port = random.randrange(10000, max(lowest, 10001))
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port


def file_address(path):
    """The address the web engine gives a local file."""
    return "file://" + urllib.parse.quote(path)


class VirtualDisplay:
    """An X server of its own (Xvfb) on a display number it picks, stopped by its pid."""

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                        "-nolisten", "tcp"], pass_fds=(write,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.name = ":" + f.readline().strip()
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait(timeout=30)

    def answer(self, title):
        """Waits for the window titled `title` and presses Enter in it, as a user answers a message."""
        env = dict(os.environ, DISPLAY=self.name)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % re.escape(title)],
                               env=env, capture_output=True, text=True, timeout=START_LIMIT)
        window = found.stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Return"], env=env, check=True,
                       timeout=60)


def user_environment(home, runtime, port, display=None):
    """The environment of a user whose home is `home`: no desktop session unless `display` is named (then that
    display through X11), and none of the variables that would move the settings or the install folder."""
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, QTWEBENGINE_DISABLE_SANDBOX="1",
               QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu", QTWEBENGINE_REMOTE_DEBUGGING="127.0.0.1:%d" % port)
    for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "VARNELCD_CONFIG_DIR", "WAYLAND_DISPLAY", "DISPLAY",
                "QT_QPA_PLATFORM"):
        env.pop(key, None)
    if display:
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
    return env


class Started:
    """A command started for a user in `home` (its own runtime folder and debugging port); `env` adds to or
    changes that user's environment."""

    def __init__(self, command, home, cwd=None, display=None, **env):
        self.runtime = tempfile.mkdtemp(prefix="varnel-runtime-")
        os.chmod(self.runtime, 0o700)
        self.port = debugging_port()
        self.env = user_environment(home, self.runtime, self.port, display)
        self.env.update(env)
        self.process = subprocess.Popen(command, cwd=cwd or home, env=self.env, start_new_session=True,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        # What the command prints is read as it comes: a long build never fills the pipe, and a debugging
        # interface that could not start is seen at once.
        self.printed = []
        self.reader = threading.Thread(target=self.read_output, daemon=True)
        self.reader.start()
        self.output = ""

    def read_output(self):
        for line in self.process.stdout:
            self.printed.append(line.decode(errors="replace"))

    def inspector_failed(self):
        """Whether the web engine said its debugging interface could not start (its port taken after all)."""
        return any("Cannot start http server for devtools" in line or "Couldn't start the inspector server" in line
                   for line in self.printed)

    def shows(self, page, limit=START_LIMIT):
        """Waits, while the command runs and at most `limit` seconds (None: no limit but the test's own), for
        the page `page` (a file address); answers whether it came."""
        deadline = None if limit is None else time.monotonic() + limit
        while self.process.poll() is None and (deadline is None or time.monotonic() < deadline):
            time.sleep(0.5)
            if self.inspector_failed():
                return False
            try:
                with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port, timeout=2) as r:
                    pages = json.load(r)
            except OSError:
                continue
            if any(p.get("url") == page for p in pages):
                return True
        return False

    def end(self):
        """Waits for the command to end by itself; answers its exit status."""
        try:
            return self.process.wait(timeout=START_LIMIT)
        finally:
            self.stop()

    def stop(self):
        """Stops the command's process group (when it still runs); answers what it printed."""
        self.signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.signal(signal.SIGKILL)
            self.process.wait()
        # The reader ends with the pipe, once the last of the group is gone.
        self.reader.join(timeout=60)
        self.output = "".join(self.printed)
        shutil.rmtree(self.runtime, ignore_errors=True)
        return self.output

    def signal(self, number):
        """Sends `number` to what is left of the command's process group."""
        try:
            os.killpg(self.process.pid, number)
        except ProcessLookupError:
            pass
