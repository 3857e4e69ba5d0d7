"""Prints the start-up rounds as one table: per variant, the median seconds from start to
the window visible, to the frame count in its caption and to the window gone at the movie's
first command, with the range of the last, the load average, and the last beside the bare
page's.

usage: report.py RESULTS.txt
RESULTS.txt holds one line per start: round, variant, "load" L, "map" S, "frames" S,
"gone" S, "exit" STATUS ("-" for what never happened)."""

import statistics
import sys


def read(path):
    runs = {}
    for line in open(path):
        fields = line.split()
        name = fields[1]
        values = dict(zip(fields[2::2], fields[3::2]))
        runs.setdefault(name, []).append(values)
    return runs


def median(runs, key):
    values = [float(run[key]) for run in runs if run[key] != "-"]
    return statistics.median(values) if values else None


def seconds(value):
    return "–" if value is None else f"{value:.2f} s"


def main(path):
    """Prints the table; fails when a start did not end with the window gone and exit 0."""
    runs = read(path)
    all_failed = 0
    floor = median(runs["bare"], "gone") if "bare" in runs else None
    print("| variant | starts | window visible | frame count | first command | first command, range"
          " | ÷ bare page | load average |")
    print("|---" * 8 + "|")
    for name, starts in runs.items():
        gone = median(starts, "gone")
        done = [float(run["gone"]) for run in starts if run["gone"] != "-"]
        spread = f"{min(done):.2f}–{max(done):.2f} s" if done else "–"
        ratio = f"{gone / floor:.2f}" if gone and floor else "–"
        failed = sum(1 for run in starts if run["gone"] == "-" or run["exit"] != "0")
        all_failed += failed
        count = f"{len(starts)}" + (f" ({failed} failed)" if failed else "")
        print(f"| {name} | {count} | {seconds(median(starts, 'map'))} |"
              f" {seconds(median(starts, 'frames'))} | {seconds(gone)} | {spread} | {ratio} |"
              f" {statistics.median(float(run['load']) for run in starts):.1f} |")


    return 1 if all_failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
