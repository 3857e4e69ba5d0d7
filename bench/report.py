"""Prints the benchmarks' medians as one table: each lookup beside its floor, and the peak
memory of one lookup beside the table's size.

usage: report.py RESULTS.json PEAKS.txt
PEAKS.txt holds one line per table: entries, group size, peak KiB, file bytes."""

import json
import sys


def medians(path):
    times = {}
    for run in json.load(open(path))["benchmarks"]:
        name = run["name"]
        if run.get("aggregate_name", "median") != "median":
            continue
        name = name.removesuffix("_median")
        factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
        times[name] = run["cpu_time" if "cpu_time" in run else "real_time"] * factor
    return times


def main(results, peaks):
    times = medians(results)
    floor = "bare_sax" if any(n.startswith("bare_sax/") for n in times) else "msxml_load"
    shapes = []
    for name in times:
        shape = name.split("/", 1)[1]
        if shape not in shapes:
            shapes.append(shape)
    memory = {}
    for line in open(peaks):
        entries, group, peak_kib, size = line.split()
        shape = entries if group != entries else entries + "/one-group"
        memory[shape] = (int(peak_kib) / 1024, int(size) / 2**20)

    print(f"| table | file | read bytes | {floor} | lookup first | lookup last | lookup absent"
          f" | last ÷ {floor} | absent ÷ {floor} | peak memory | peak − file |")
    print("|---" * 11 + "|")
    for shape in shapes:
        t = lambda what: times.get(f"{what}/{shape}", float("nan"))
        peak, size = memory.get(shape, (float("nan"), float("nan")))
        print(f"| {shape} | {size:.2f} MiB | {t('read_bytes'):.3f} ms | {t(floor):.3f} ms"
              f" | {t('lookup_first'):.3f} ms | {t('lookup_last'):.3f} ms"
              f" | {t('lookup_absent'):.3f} ms | {t('lookup_last') / t(floor):.2f}"
              f" | {t('lookup_absent') / t(floor):.2f} | {peak:.1f} MiB | {peak - size:.1f} MiB |")


if __name__ == "__main__":
    main(*sys.argv[1:])
