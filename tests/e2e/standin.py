"""A stand-in for a viewer, for the harness's own tests: opens a white window with a title, then
waits for events (as a viewer at rest does), waits for events but wakes every 50 ms (as a viewer
with a timer running does), sleeps on a timer, or keeps a core busy. In mode keys it prints a line
for each key press and release it takes, and on being continued the bytes of input queued for it
then; in mode late it first waits in the kernel where a stop cannot reach it, until something opens
the FIFO `hold` in its working directory for writing.

    python3 standin.py TITLE WIDTH HEIGHT DELAY MODE    (MODE: events, ticks, timer, busy, keys or late)
"""
import fcntl
import os
import select
import signal
import struct
import sys
import termios
import time

import harness

title, mode = sys.argv[1], sys.argv[5]
width, height, delay = int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
time.sleep(delay)
x = harness._XClient(os.environ["DISPLAY"])
wid = x.id_base | 1
KEY_PRESS, KEY_RELEASE = 2, 3
# CreateWindow (at 50,50, a white background, key presses and releases), its WM_NAME, MapWindow
x.request(1, 0, struct.pack("<IIhhHHHHIIII", wid, x.root, 50, 50, width, height, 0, 1, 0, 0x802, 0xFFFFFF, 0x3),
          reply=False)
raw = title.encode("latin-1")
x.request(18, 0, struct.pack("<IIIB3xI", wid, x.atom("WM_NAME"), 31, 8, len(raw)) + raw, reply=False)
x.request(8, 0, struct.pack("<I", wid), reply=False)
x.sync()
if mode == "late":
    os.mkfifo("hold")
    # The parent of a vfork waits uninterruptibly until its child has started the new program, and
    # this child first opens the FIFO, which waits for a writer.
    child = os.posix_spawn("/bin/true", ["true"], os.environ,
                           file_actions=[(os.POSIX_SPAWN_OPEN, 0, "hold", os.O_RDONLY, 0)])
    os.waitpid(child, 0)
    mode = "events"
if mode == "keys":
    def report_queued(signum, frame):
        queued = struct.unpack("<i", fcntl.ioctl(x.sock, termios.FIONREAD, b"\0" * 4))[0]
        print("continued, %d bytes queued" % queued, flush=True)

    signal.signal(signal.SIGCONT, report_queued)
    pending = b""
    while True:
        select.select([x.sock], [], [])
        pending += x.sock.recv(4096)
        while len(pending) >= 32:
            kind = pending[0] & 0x7F
            if kind in (KEY_PRESS, KEY_RELEASE):
                print("press" if kind == KEY_PRESS else "release", flush=True)
            pending = pending[32:]
elif mode == "events":
    while True:
        select.select([x.sock], [], [])
        x.sock.recv(4096)
elif mode == "ticks":
    while True:
        if select.select([x.sock], [], [], 0.05)[0]:
            x.sock.recv(4096)
elif mode == "timer":
    while True:
        time.sleep(1)
else:
    while True:
        pass
