"""Prints the browser mode's rounds as two tables. Start-up: per variant, the medians of the
seconds from the start to the page's address handed to the browser, to the movie's metadata
on the page and to its first command, with the range of the last, the last beside the bare
page's of the same kind (first, later), where the player's files came from, and the load
average, the last also as the median of each round's own ratio. Memory and processor time: per variant and group of processes, the medians of
their resident and peak memory, proportional share, and processor time during the stretch
and since their start.

usage: report.py RESULTS.txt
RESULTS.txt holds one line per start: round, variant, then names and values, as
start_watch.py prints them after "load" L ("failed" for a start that did not end)."""

import statistics
import sys

GROUPS = ("guide", "wineserver", "wine", "chromium")


def read(path):
    runs = {}
    for line in open(path):
        fields = line.split()
        values = dict(zip(fields[2::2], fields[3::2]), round=fields[0])
        runs.setdefault(fields[1], []).append(values)
    return runs


def median(starts, key):
    values = [float(run[key]) for run in starts if run.get(key, "-") != "-"]
    return statistics.median(values) if values else None


def seconds(value):
    return "–" if value is None else f"{value:.2f} s"


def failed(run, name):
    expected = "0" if name.startswith("program") else "-"
    return "failed" in run or run.get("command", "-") == "-" or run.get("exit") != expected


def startup(runs):
    print("| variant | starts | address to the browser | metadata | first command"
          " | first command, range | ÷ bare page | ÷ bare page, per round | player's files"
          " | load average |")
    print("|---" * 10 + "|")
    failures = 0
    for name, starts in runs.items():
        bad = sum(1 for run in starts if failed(run, name))
        failures += bad
        good = [run for run in starts if not failed(run, name)]
        command = median(good, "command")
        done = [float(run["command"]) for run in good]
        spread = f"{min(done):.2f}–{max(done):.2f} s" if done else "–"
        kind = name.split("-", 1)[1]
        floor = median([r for r in runs.get("bare-" + kind, []) if not failed(r, "bare")], "command")
        ratio = f"{command / floor:.2f}" if command and floor else "–"
        # Each start beside the bare page's of its own round, where the load was nearer.
        same_round = {r["round"]: float(r["command"]) for r in runs.get("bare-" + kind, [])
                      if not failed(r, "bare")}
        own = [float(r["command"]) / same_round[r["round"]] for r in good if r["round"] in same_round]
        own_ratio = f"{statistics.median(own):.2f}" if own else "–"
        sources = sorted({run["player"] for run in good})
        count = f"{len(starts)}" + (f" ({bad} failed)" if bad else "")
        print(f"| {name} | {count} | {seconds(median(good, 'handoff'))} |"
              f" {seconds(median(good, 'frames'))} | {seconds(command)} | {spread} | {ratio} | {own_ratio} |"
              f" {', '.join(sources) or '–'} |"
              f" {statistics.median(float(run['load']) for run in starts):.1f} |")
    return failures


def resources(runs):
    print("| variant | processes | starts | resident | peak (VmHWM) | proportional (Pss)"
          " | processor in the stretch | since their start | load in the stretch |")
    print("|---" * 9 + "|")
    for name, starts in runs.items():
        measured = [run for run in starts if not failed(run, name) and "stretch-load" in run]
        if not measured:
            continue
        for group in GROUPS:
            with_group = [run for run in measured if group + ".rss" in run]
            if not with_group:
                continue

            def mib(key):
                return f"{median(with_group, group + '.' + key) / 1024:.0f} MiB"

            count = f"{median(with_group, group + '.processes'):.0f}"
            print(f"| {name} | {group} ({count}) | {len(with_group)} | {mib('rss')} | {mib('peak')} |"
                  f" {mib('pss')} | {median(with_group, group + '.cpu'):.2f} s |"
                  f" {median(with_group, group + '.cpu-total'):.2f} s |"
                  f" {median(with_group, 'stretch-load'):.1f} |")


def main(path):
    """Prints the tables; fails when a start did not deliver its first command or end as it
    should (the program with exit 0)."""
    runs = read(path)
    failures = startup(runs)
    print()
    resources(runs)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
