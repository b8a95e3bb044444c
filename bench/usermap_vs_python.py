#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""User map load and save against Python's json module on the same files.

Runs bench_usermap (Google Benchmark) with its files kept in a folder, then loads and writes
the same files with Python's json module (json.loads and json.dumps), and prints the median
CPU times and their ratio.
CPU time, not wall time: the machines running this are shared.

    bench/usermap_vs_python.py BUILD_DIR
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

PREFIX = b"ctv5.initUserMap("
REPETITIONS = 7


def cpu_median(action, repetitions=REPETITIONS):
    times = []
    for _ in range(repetitions):
        start = time.process_time()
        action()
        times.append(time.process_time() - start)
    return statistics.median(times), min(times), max(times)


def python_load(path):
    # As the program reads it: the JSON between the prefix and the last two bytes.
    with open(path, "rb") as f:
        data = f.read()
    return json.loads(data[len(PREFIX):-2])


def python_save(document, path, indented):
    # dumps, not dump: dump always takes the pure-Python encoder, dumps the C one where it can.
    if indented:
        text = json.dumps(document, ensure_ascii=False, indent=2)
    else:
        text = json.dumps(document, ensure_ascii=False, separators=(",", ":"))
    with open(path, "wb") as f:
        f.write(PREFIX + text.encode("utf-8") + b");")


def ours(build_dir, folder):
    out = os.path.join(folder, "ours.json")
    env = dict(os.environ, CTV5_BENCH_FILES=folder)
    subprocess.run(
        [os.path.join(build_dir, "bench", "bench_usermap"),
         "--benchmark_repetitions=%d" % REPETITIONS,
         "--benchmark_report_aggregates_only=true",
         "--benchmark_out=" + out, "--benchmark_out_format=json"],
        env=env, check=True, stdout=subprocess.DEVNULL)
    with open(out) as f:
        results = json.load(f)["benchmarks"]
    seconds = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}
    medians = {}
    for r in results:
        if r.get("aggregate_name") == "median":
            medians[r["run_name"]] = r["cpu_time"] * seconds[r["time_unit"]]
    return medians


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    with tempfile.TemporaryDirectory() as folder:
        medians = ours(build_dir, folder)
        print("User map load and save, median CPU time of %d runs (ours / Python json):"
              % REPETITIONS)
        for layout in ("compact", "indented"):
            path = os.path.join(folder, layout + ".js")
            size = os.path.getsize(path) / 1e6
            document = python_load(path)
            target = os.path.join(folder, "python.js")
            py_load = cpu_median(lambda: python_load(path))[0]
            py_save = cpu_median(lambda: python_save(document, target, layout == "indented"))[0]
            for action, py in (("load", py_load), ("save", py_save)):
                mine = medians["%s/%s" % (action, layout)]
                print("  %-4s %-8s %5.1f MB  ours %7.1f ms  Python %7.1f ms  ratio %.2f"
                      % (action, layout, size, mine * 1e3, py * 1e3, mine / py))


if __name__ == "__main__":
    main()
