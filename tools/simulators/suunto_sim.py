#!/usr/bin/env python3
"""Simulates a Suunto Cobra, Vyper or Stinger (or a Spyder with --spyder) on a
pseudo-terminal, so that the program can download dives without a computer.

    python3 tools/simulators/suunto_sim.py [--spyder] [--dives FILE.json] [--delay 0.3] [--echo]

It prints the terminal's path; point a port at it in the settings file (see README).
The computer answers the memory read "05 hi lo len xor" with the four command bytes, the
memory and the XOR of everything before it, and the dive commands "08 A5 AD" (first dive)
and "09 A5 AC" (next dive) with the dive in packets of 35 bytes: the command, the count of
data bytes, up to 32 data bytes and the XOR of the packet's bytes before it. After the last
dive it sends a packet without data.

A dive file is a JSON list of dives (newest first), each an object with any of:
number, year (2 digits as stored, e.g. 24), month, day, hour, minute, sample_rate,
si_hours, si_minutes, o2, start_pressure and end_pressure (in units of 2 bar, as stored),
air_temp, min_temp, max_temp (degrees Celsius, may be negative), and profile: the profile
bytes in time order (depth changes in feet: 0..119 down, 256-n up; event codes).
Without a file the computer holds a small built-in set of dives.
"""
import argparse
import json
import sys

sys.dont_write_bytecode = True  # leave no compiled files beside the sources
from pty_device import PtyDevice, log, sleep, xor

COBRA_ID_COMMAND = bytes.fromhex("05001E0E15")
SPYDER_ID_COMMAND = bytes.fromhex("0500161605")
FIRST = bytes.fromhex("08A5AD")
NEXT = bytes.fromhex("09A5AC")
END = 128

def profile_bytes(depths, events=None):
    """Profile bytes from absolute depths in feet, one per sample; `events` maps a sample
    index to the event codes written before that sample."""
    events = events or {}
    out, depth = [], 0
    for i, d in enumerate(depths):
        out += events.get(i, [])
        change = d - depth
        out.append(change if change >= 0 else 256 + change)
        depth = d
    return out


def reef_dive():
    """Forty minutes on a reef: down to 62 ft, a slow drift up the wall, a safety stop."""
    depths = [12, 25, 38, 50, 58, 62, 61, 60, 60, 58, 57, 57, 55, 54, 54, 52, 50, 50, 49, 48,
              47, 47, 46, 45, 44, 44, 43, 42, 42, 40, 39, 38, 38, 37, 36, 36, 35, 35, 34, 33]
    depths += [33 - i // 3 for i in range(30)]        # up the wall to 24 ft
    depths += [24, 22, 20, 18, 16, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 14, 10, 6, 3, 0]
    return profile_bytes(depths, {12: [124], 46: [123], 72: [124], 87: [122]})


DEFAULT_DIVES = [
    # A reef dive on nitrox with a bookmark at depth, a warning on the way up and a
    # bookmark at the safety stop.
    {"number": 12, "year": 24, "month": 3, "day": 9, "hour": 10, "minute": 5, "sample_rate": 20,
     "si_hours": 1, "si_minutes": 30, "o2": 32, "start_pressure": 100, "end_pressure": 25,
     "air_temp": 24, "min_temp": 19, "max_temp": 22, "profile": reef_dive()},
    # A short ice dive that starts with an event before the first depth.
    {"number": 11, "year": 24, "month": 3, "day": 8, "hour": 15, "minute": 40, "sample_rate": 30,
     "si_hours": 0, "si_minutes": 55, "o2": 0, "start_pressure": 100, "end_pressure": 30,
     "air_temp": -2, "min_temp": -1, "max_temp": 2,
     "profile": [125, 8, 12, 6, 0, 242, 122, 244]},
]


def dive_bytes(dive, spyder):
    """The dive's memory in the order it is sent: the last byte sent is read first."""
    profile = [b & 0xFF for b in dive.get("profile", [])]
    header_tail = [dive.get("minute", 0), dive.get("hour", 12), dive.get("day", 1),
                   dive.get("month", 1), dive.get("year", 24)]
    if spyder:
        front = [dive.get("min_temp", 20) & 0xFF, END] + profile[::-1]
        header = header_tail + [0, 0]
    else:
        front = [dive.get("end_pressure", 0) & 0xFF, dive.get("max_temp", 20) & 0xFF,
                 dive.get("min_temp", 20) & 0xFF, END] + profile[::-1]
        header = header_tail + [dive.get("air_temp", 20) & 0xFF, 0, dive.get("o2", 0),
                                dive.get("start_pressure", 100), 0]
    header += [dive.get("sample_rate", 20), dive.get("number", 1),
               dive.get("si_hours", 0), dive.get("si_minutes", 0)]
    return bytes(front + header)


def packets(command, data):
    out = b""
    for at in range(0, len(data), 32):
        chunk = bytes([command, len(data[at:at + 32])]) + data[at:at + 32]
        out += chunk + bytes([xor(chunk)])
    if not data:
        chunk = bytes([command, 0])
        out = chunk + bytes([xor(chunk)])
    return out


def memory_read(command, identification, spyder):
    length = command[3]
    memory = bytearray(length)
    start = 2 if spyder else 8
    memory[start:start + 4] = identification
    reply = command[:4] + bytes(memory)
    return reply + bytes([xor(reply)])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--spyder", action="store_true", help="be a Spyder")
    parser.add_argument("--dives", help="JSON file of the dives held")
    parser.add_argument("--id", default="0,3,25,7", help="the four identification bytes")
    parser.add_argument("--delay", type=float, default=0.3, help="seconds before each answer")
    parser.add_argument("--stop-in-dive", type=int, default=-1,
                        help="go silent halfway through sending dive N (0 is the first)")
    parser.add_argument("--damage-dive", type=int, default=-1, help="send dive N with a wrong check byte")
    parser.add_argument("--echo", action="store_true",
                        help="send every byte received straight back first, as some cables do")
    parser.add_argument("--link", help="also make this symbolic link to the terminal")
    args = parser.parse_args()

    dives = DEFAULT_DIVES
    if args.dives:
        with open(args.dives) as f:
            dives = json.load(f)
    identification = bytes(int(b) for b in args.id.split(","))
    device = PtyDevice(args.link)
    log("suunto simulator on", device.path, "with", len(dives), "dives")
    silent = False
    next_dive = 0
    pending = b""
    while True:
        received = device.read(1.0)
        if args.echo and received:
            device.send(received)
        pending += received
        while pending:
            if pending[0] == 0x05 and len(pending) >= 5:
                command, pending = pending[:5], pending[5:]
            elif pending[0] in (0x08, 0x09) and len(pending) >= 3:
                command, pending = pending[:3], pending[3:]
            elif pending[0] not in (0x05, 0x08, 0x09):
                pending = pending[1:]
                continue
            else:
                break
            if silent or xor(command[:-1]) != command[-1]:
                continue
            sleep(args.delay)
            if command[0] == 0x05:
                device.send(memory_read(command, identification, args.spyder))
                continue
            if command == FIRST:
                next_dive = 0
            elif command != NEXT:
                continue
            if next_dive >= len(dives):
                device.send(packets(command[0], b""))
                continue
            reply = packets(command[0], dive_bytes(dives[next_dive], args.spyder))
            if next_dive == args.damage_dive:
                reply = reply[:-1] + bytes([reply[-1] ^ 0x5A])
            if next_dive == args.stop_in_dive:
                reply = reply[:len(reply) // 2]
                silent = True
                log("going silent in dive", next_dive)
            device.send(reply)
            next_dive += 1


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
