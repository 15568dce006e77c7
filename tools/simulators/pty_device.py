"""A pseudo-terminal that stands in for a dive computer's cable.

The simulator keeps the terminal's own end open as well, so that the program may open and
close it as often as it likes; its path is printed on the first line of standard output.
"""
import os
import select
import sys
import termios
import time
import tty


class PtyDevice:
    def __init__(self, link=None):
        self.master, self.slave = os.openpty()
        tty.setraw(self.master)
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        if link:
            try:
                os.unlink(link)
            except FileNotFoundError:
                pass
            os.symlink(self.path, link)
        print(self.path, flush=True)

    def read(self, timeout):
        """Bytes the program sent, waiting at most `timeout` seconds for the first."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return b""
        try:
            return os.read(self.master, 4096)
        except OSError:
            return b""

    def send(self, data):
        view = memoryview(data)
        while view:
            n = os.write(self.master, view)
            view = view[n:]

    def discard_input(self):
        termios.tcflush(self.master, termios.TCIFLUSH)


def xor(data):
    check = 0
    for b in data:
        check ^= b
    return check


def log(*args):
    print(*args, file=sys.stderr, flush=True)


def sleep(seconds):
    if seconds > 0:
        time.sleep(seconds)
