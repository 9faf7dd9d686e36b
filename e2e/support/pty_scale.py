#!/usr/bin/env python3
"""A postal scale on a pseudo-terminal, for the desktop tests and the scale benchmark.

    pty_scale.py [--protocol kern-de-legacy|kern-kcp] [--unit kg|g] [--interval-ms N]
                 [--count-up] [--log-writes]

The first line on stdout is the device path of the port side; hand it to the station
(QUARLON_EXTRA_SERIAL_PORTS) like a USB-to-RS232 adapter.

The reading comes from stdin, one per line: "<grams>" (stable) or "<grams> unstable".
Until the first one arrives the scale sends nothing.

- kern-de-legacy: sends its 18-byte line every interval, the unit field blank while the
  reading is unstable (as a KERN DE in continuous output mode).
- kern-kcp: stays silent until asked; "SIR" makes it send the reading every interval,
  "SI" once, anything else is answered with "ES" (unknown command).

--count-up adds 1 g after every line, so that each line can be told apart; --log-writes
prints "<grams> <wall clock ns>" on stdout as soon as the last byte of a line is written.

A scale does not wait for a listener: when a few lines are still unread as the next one is due,
no one has the port open and they are dropped, as on a serial line; a reader that is merely late
loses nothing. Ends at the end of stdin.
"""

import argparse
import fcntl
import os
import select
import struct
import sys
import termios
import time
import tty

UNREAD_LINES_WITHOUT_READER = 4


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--protocol", choices=["kern-de-legacy", "kern-kcp"], default="kern-de-legacy")
    parser.add_argument("--unit", choices=["kg", "g"], default="kg", help="unit written on the line")
    parser.add_argument("--interval-ms", type=float, default=100.0, help="time between two lines")
    parser.add_argument("--count-up", action="store_true", help="1 g more after every line")
    parser.add_argument("--log-writes", action="store_true", help="report the write time of every line")
    return parser.parse_args()


def weight_text(grams, unit):
    return f"{abs(grams) / 1000:.3f}" if unit == "kg" else str(abs(grams))


def de_line(grams, stable, unit):
    """Byte 0 blank, sign, weight in 10 columns, blank, unit in 3 columns (blank while unstable), CR LF."""
    sign = "-" if grams < 0 else " "
    return f" {sign}{weight_text(grams, unit):>10} {unit if stable else '':>3}\r\n".encode("ascii")


def kcp_line(grams, stable, unit):
    """MT-SICS answer to SI/SIR: "S S" when settled, "S D" while dynamic, then weight and unit."""
    sign = "-" if grams < 0 else ""
    return f"S {'S' if stable else 'D'} {sign + weight_text(grams, unit):>10} {unit}\r\n".encode("ascii")


def parse_reading(text):
    """'<grams>' or '<grams> unstable' as (grams, stable); None for anything else."""
    words = text.split()
    if not words or len(words) > 2 or (len(words) == 2 and words[1] != "unstable"):
        return None
    try:
        return int(words[0]), len(words) == 1
    except ValueError:
        return None


class Scale:
    def __init__(self, options):
        self.options = options
        self.master, self.port_side = os.openpty()
        # Raw from the start: no echo of our own lines, no CR/LF translation before the station
        # sets its own line mode. Keeping the port side open means the station's close never
        # hangs up the pair.
        tty.setraw(self.port_side)
        os.set_blocking(self.master, False)
        self.reading = None  # (grams, stable)
        self.repeating = options.protocol == "kern-de-legacy"
        self.commands = b""

    @property
    def path(self):
        return os.ttyname(self.port_side)

    def send_line(self):
        if self.reading is None:
            return
        grams, stable = self.reading
        make_line = de_line if self.options.protocol == "kern-de-legacy" else kcp_line
        line = make_line(grams, stable, self.options.unit)
        if self.unread_bytes() >= UNREAD_LINES_WITHOUT_READER * len(line):
            termios.tcflush(self.port_side, termios.TCIFLUSH)
        try:
            os.write(self.master, line)
        except BlockingIOError:
            return
        if self.options.log_writes:
            print(grams, time.time_ns(), flush=True)
        if self.options.count_up:
            self.reading = (grams + 1, stable)

    def unread_bytes(self):
        return struct.unpack("i", fcntl.ioctl(self.port_side, termios.FIONREAD, b"\0\0\0\0"))[0]

    def take_commands(self):
        """KCP commands the station wrote; a DE scale ignores whatever it receives."""
        try:
            self.commands += os.read(self.master, 256)
        except BlockingIOError:
            return
        while b"\n" in self.commands:
            command, self.commands = self.commands.split(b"\n", 1)
            if self.options.protocol != "kern-kcp":
                continue
            command = command.strip().upper()
            if command == b"SIR":
                self.repeating = True
                self.send_line()
            elif command == b"SI":
                self.repeating = False
                self.send_line()
            else:
                self.repeating = False
                os.write(self.master, b"ES\r\n")


def take_reading(scale, text):
    reading = parse_reading(text)
    if reading is None:
        print(f"pty_scale: not a reading: {text.strip()!r}", file=sys.stderr, flush=True)
    else:
        scale.reading = reading


def main():
    options = parse_arguments()
    scale = Scale(options)
    print(scale.path, flush=True)
    interval = options.interval_ms / 1000
    next_line = time.monotonic()
    pending = b""
    while True:
        timeout = max(0.0, next_line - time.monotonic())
        readable, _, _ = select.select([sys.stdin, scale.master], [], [], timeout)
        if scale.master in readable:
            scale.take_commands()
        if sys.stdin in readable:
            chunk = os.read(sys.stdin.fileno(), 4096)
            if not chunk:
                return
            pending += chunk
            while b"\n" in pending:
                text, pending = pending.split(b"\n", 1)
                take_reading(scale, text.decode("ascii", "replace"))
        if time.monotonic() >= next_line:
            if scale.repeating:
                scale.send_line()
            # Keep the cadence without bursts after a late wake-up.
            next_line = max(next_line + interval, time.monotonic())


if __name__ == "__main__":
    main()
