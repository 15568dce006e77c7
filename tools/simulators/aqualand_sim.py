#!/usr/bin/env python3
"""Simulates a Citizen Hyper Aqualand watch in its communication unit on a pseudo-terminal.

    python3 tools/simulators/aqualand_sim.py [--digits HEX] [--metric]

It prints the terminal's path; point a port at it in the settings file (see README).
Each request byte F0 is answered with the next 32 bytes of the selected dive, the last
portion shorter; the next request after that starts the dive over, as a new download would.

The dive is a text of hexadecimal digits (two a byte): the dive's identifier (8 digits), the
unit code "A6" (feet, Fahrenheit) or "AD" (tenths of meters and degrees Celsius), the date
(yyyymmdd), the dive number (2), start and end time (hhmmss each), surface interval (hhmm),
maximum depth (3), 3 unused, average depth (3), dive time in minutes (3), 16 unused, then
the depth samples in groups of three digits, "EF", and the temperature samples.
"""
import argparse
import sys

sys.dont_write_bytecode = True  # leave no compiled files beside the sources
from pty_device import PtyDevice, log, sleep

REQUEST = 0xF0
PORTION = 32


def built_in(metric):
    if metric:
        head = "20240314" "AD" "20240313" "04" "091500" "095230" "0145" "185" "000" "102" "037"
        depth = ["012", "034", "061", "098", "142", "170", "185", "999", "176", "150", "120", "090",
                 "060", "050", "050", "030", "012", "000"]
        temps = ["231", "224", "219"]
    else:
        head = "20240315" "A6" "20240313" "05" "141000" "144500" "0200" "062" "000" "033" "035"
        depth = ["005", "012", "020", "033", "047", "058", "062", "999", "055", "040", "032", "020",
                 "015", "015", "010", "004", "000"]
        temps = ["078", "075", "073"]
    digits = head + "0" * 16 + "".join(depth) + "EF" + "".join(temps)
    if len(digits) % 2:
        digits += "F"
    return digits


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--digits", help="the dive as hexadecimal digits")
    parser.add_argument("--metric", action="store_true", help="the built-in metric dive")
    parser.add_argument("--delay", type=float, default=0.05, help="seconds before each answer")
    parser.add_argument("--link", help="also make this symbolic link to the terminal")
    args = parser.parse_args()
    digits = args.digits or built_in(args.metric)
    if len(digits) % 2:
        digits += "F"
    dive = bytes.fromhex(digits)
    device = PtyDevice(args.link)
    log("hyper aqualand simulator on", device.path, "with", len(dive), "bytes")
    at = 0
    while True:
        requests = device.read(2.0)
        if not requests:
            at = 0  # a quiet line: the next request belongs to a new download
            continue
        for b in requests:
            if b != REQUEST:
                continue
            sleep(args.delay)
            portion = dive[at:at + PORTION]
            device.send(portion)
            at = 0 if len(portion) < PORTION else at + PORTION


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
