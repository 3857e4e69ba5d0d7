"""Prints the player soak's starts as one table: per movie and in all, how many starts played
and how many failed in each way, the median seconds to the first command of those that
played, and the load average at their starts.

usage: report.py NAME STARTS.txt SECONDS BUSY
STARTS.txt holds one line per start: index, movie, kind, seconds to the first command ("-"
when it failed), load average. SECONDS is how long the soak took, BUSY the stress-ng CPUs."""

import statistics
import sys

KINDS = ["plays", "panics", "uncaught", "ended", "silent", "exited"]


def row(label, starts):
    counts = [sum(1 for start in starts if start[2] == kind) for kind in KINDS]
    played = [float(start[3]) for start in starts if start[2] == "plays"]
    loads = [float(start[4]) for start in starts]
    first = f"{statistics.median(played):.1f} s" if played else "–"
    load = f"{min(loads):.1f}–{max(loads):.1f}" if loads else "–"
    return f"| {label} | {len(starts)} | " + " | ".join(map(str, counts)) + f" | {first} | {load} |"


def main(name, path, seconds, busy):
    starts = [line.split() for line in open(path) if line.strip()]
    movies = sorted({start[1] for start in starts})
    failed = sum(1 for start in starts if start[2] != "plays")
    print(f"soak {name}: {len(starts)} starts, {failed} failed, in {int(seconds) / 60:.1f} min,"
          f" stress-ng --cpu {busy}")
    print("| movie | starts | " + " | ".join(KINDS) + " | first command, median | load |")
    print("|---" * (len(KINDS) + 4) + "|")
    for movie in movies:
        print(row(movie, [start for start in starts if start[1] == movie]))
    print(row("all", starts))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
