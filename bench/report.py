#!/usr/bin/env python3
"""Runs the five measurements of the benchmark suite and writes their table and plot.

Called by scripts/bench, which builds the programs first. Everything that draws runs under a
private Xvfb. Each figure is the median of repeated runs; the GL ratio is measured frame by
frame in the same run, the whole-program figures against the yardstick program run in the same
session. Writes OUT/results.md (the table), OUT/results.json, OUT/play_frame.dat and
OUT/play_frame.png (with gnuplot, when it is installed).
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

FRAME_MS = 1000.0 / 60.0


def start_xvfb(work):
    """A private X server; returns its process and display name."""
    read_end, write_end = os.pipe()
    log = open(os.path.join(work, "xvfb.log"), "w")
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    number = b""
    deadline = time.time() + 10
    while time.time() < deadline and not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        xvfb.kill()
        sys.exit("bench: Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def app_folder(work, data, name):
    """An application folder holding the shipped data, as a player's does."""
    folder = os.path.join(work, name)
    os.makedirs(folder, exist_ok=True)
    for sub in ("Config", "Audio", "Graphics"):
        link = os.path.join(folder, sub)
        if not os.path.exists(link):
            os.symlink(os.path.join(data, sub), link)
    return folder + "/"


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def measure_process(command, env, warm, span):
    """Cores used between warm and warm + span seconds after start, and the peak resident
    memory by then."""
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(warm)
        if proc.poll() is not None:
            return None
        c0, t0 = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(span)
        if proc.poll() is not None:
            return None
        c1, t1 = cpu_seconds(proc.pid), time.monotonic()
        rss = peak_rss_mb(proc.pid)
        return {"cores": (c1 - c0) / (t1 - t0), "peak_rss_mb": rss}
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
        proc.wait()


# Taps from the main menu into onslaught play: play, onslaught, and the close button of the
# onslaught's first tip (landscape pixels of the 480 x 320 picture; the menus come at frame 302).
PLAY_SCRIPT = """330 press 384 224
331 release 384 224
340 press 240 198
341 release 240 198
460 press 460 20
461 release 460 20
{shot}100000 quit
"""


def whole_program(build, data, work, env, repeats, short):
    game = os.path.join(build, "quorvane")
    empty = os.path.join(build, "quorvane_empty_surface")
    script = os.path.join(work, "play.script")
    shot = "" if short else f"900 shot {os.path.join(work, 'play.png')}\n"
    with open(script, "w") as f:
        f.write(PLAY_SCRIPT.format(shot=shot))
    spans = {"menus": (7, 6), "play": (12, 8), "empty": (2, 6)}
    if short:
        spans = {"menus": (6.5, 1), "play": (9, 1), "empty": (1, 1)}
    runs = {"menus": [], "play": [], "empty": []}
    for i in range(repeats):
        e = dict(env, QUORVANE_APP_DIR=app_folder(work, data, f"menus{i}"))
        runs["menus"].append(measure_process([game], e, *spans["menus"]))
        e = dict(env, QUORVANE_APP_DIR=app_folder(work, data, f"play{i}"), QUORVANE_TEST_SCRIPT=script)
        runs["play"].append(measure_process([game], e, *spans["play"]))
        runs["empty"].append(measure_process([empty, "60"], env, *spans["empty"]))
    result = {}
    for name, samples in runs.items():
        good = [s for s in samples if s]
        if not good:
            sys.exit(f"bench: the {name} run ended early")
        result[name] = {
            "cores": statistics.median(s["cores"] for s in good),
            "peak_rss_mb": statistics.median(s["peak_rss_mb"] for s in good),
            "runs": len(good),
        }
    return result


def run_json(command, env):
    out = subprocess.run(command, env=env, check=True, stdout=subprocess.PIPE, text=True).stdout
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("{"):
            return json.loads(line)
    sys.exit(f"bench: no result from {' '.join(command)}")


def suite(build, work, env, repeats, short):
    out = os.path.join(work, "suite.json")
    e = dict(env)
    command = [os.path.join(build, "quorvane_bench"), f"--benchmark_out={out}",
               "--benchmark_out_format=json"]
    if short:
        e["QUORVANE_BENCH_SIZES"] = "50"
        command += ["--benchmark_min_time=0.01"]
    else:
        command += [f"--benchmark_repetitions={repeats}", "--benchmark_min_time=0.5",
                    "--benchmark_display_aggregates_only=true"]
    subprocess.run(command, env=e, check=True)
    with open(out) as f:
        report = json.load(f)
    # Medians over the repetitions (the single run in the short mode).
    rows = {}
    for b in report["benchmarks"]:
        if b.get("error_occurred"):
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if not short and b.get("run_type") != "aggregate" and repeats > 1:
            continue
        name, size = b["run_name"].split("/")[0], int(b["run_name"].split("/")[1])
        rows.setdefault(name, {})[size] = b
    return rows


def verdict(ok):
    return "met" if ok else "**missed**"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--short", action="store_true")
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--plot-only", action="store_true", help="redraw the plot of OUT's table")
    args = parser.parse_args()
    if args.plot_only:
        plot(os.path.abspath(args.out), 300)
        return
    repeats = 1 if args.short else args.repeats
    build, out = os.path.abspath(args.build), os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="quorvane-bench-")
    xvfb, display = start_xvfb(work)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("QUORVANE_TEST_SCRIPT", None)
    try:
        rows = suite(build, work, env, repeats, args.short)
        bench = os.path.join(build, "quorvane_bench")
        loads = []
        for i in range(1 if args.short else repeats):
            loads.append(run_json([bench, "--loading"], dict(env, QUORVANE_APP_DIR=app_folder(work, args.data, f"load{i}"))))
        menus = []
        for i in range(0 if args.short else repeats):
            menus.append(run_json([bench, "--first-menu"], dict(env, QUORVANE_APP_DIR=app_folder(work, args.data, f"first{i}"))))
        # The short mode leaves out the whole program's runs, which take a minute.
        whole = None if args.short else whole_program(build, args.data, work, env, 3, False)
        if os.path.exists(os.path.join(work, "play.png")):
            shutil.copy(os.path.join(work, "play.png"), os.path.join(out, "play_check.png"))
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    play, queries = rows.get("BM_PlayFrame", {}), rows.get("BM_PlayFrameQueries", {})
    gl, allocs = rows.get("BM_GLRatio", {}), rows.get("BM_Allocations", {})
    sizes = sorted(play)

    def ms(b):
        return b["real_time"]  # reported in milliseconds

    lines = ["| N | objects | play frame, own cost (ms) | of it in queries | game through GL (ms) | GL floor (ms) | game ÷ floor | allocations / frame | of them beyond spawned objects |",
             "|---|---|---|---|---|---|---|---|---|"]
    data_rows = []
    menu, menu_gl = rows.get("BM_MenuFrame", {}).get(0), rows.get("BM_MenuGLRatio", {}).get(0)
    if menu:
        lines.append("| main menu | {:.0f} | {:.3f} | – | {} | {} | {} | – | – |".format(
            menu["objects"], ms(menu),
            f"{menu_gl['game_ms']:.2f}" if menu_gl else "–", f"{menu_gl['floor_ms']:.2f}" if menu_gl else "–",
            f"{menu_gl['ratio']:.2f}" if menu_gl else "–"))
    for n in sizes:
        p, q, g, a = play[n], queries.get(n), gl.get(n), allocs.get(n)
        share = q["query_share"] if q else float("nan")
        lines.append("| {} | {:.0f} | {:.3f} | {:.0f} % | {} | {} | {} | {} | {} |".format(
            n, p["objects"], ms(p), share * 100,
            f"{g['game_ms']:.2f}" if g else "–", f"{g['floor_ms']:.2f}" if g else "–",
            f"{g['ratio']:.2f}" if g else "–",
            f"{a['allocs_per_frame']:.2f}" if a else "–", f"{a['beyond_per_frame']:.2f}" if a else "–"))
        data_rows.append((n, ms(p), ms(p) * share, g["game_ms"] if g else float("nan"),
                          g["floor_ms"] if g else float("nan")))

    steps = [statistics.median(l["steps_ms"][i] for l in loads) for i in range(len(loads[0]["steps_ms"]))]
    load_resources = statistics.median(l["load_resources_ms"] for l in loads)
    first_menu = statistics.median(x["first_menu_frame_ms"] for x in menus) if menus else None
    # The splash's clock starts once the window is open, and so does the game.
    after_window = statistics.median(x["first_menu_frame_ms"] - x["window_open_ms"] for x in menus) if menus else None
    window_open = statistics.median(x["window_open_ms"] for x in menus) if menus else None

    at150 = play.get(150)
    summary = ["| Figure | Measured | Target | |", "|---|---|---|---|"]
    if at150:
        summary.append(f"| play frame, game's own cost at N = 150 | {ms(at150):.3f} ms | ≤ 0.5 ms | {verdict(ms(at150) <= 0.5)} |")
    worst_ratio = max((g["ratio"] for g in gl.values()), default=None)
    if worst_ratio is not None:
        summary.append(f"| game through real GL ÷ GL floor (worst N) | {worst_ratio:.2f} | ≤ 1.3 | {verdict(worst_ratio <= 1.3)} |")
    worst_beyond = max((a["beyond_per_frame"] for a in allocs.values()), default=None)
    if worst_beyond is not None:
        summary.append(f"| heap allocations per steady frame beyond spawned objects (worst N) | {worst_beyond:.2f} | 0 | {verdict(worst_beyond == 0)} |")
    summary.append(f"| `LoadResources` | {load_resources:.0f} ms | ≤ 300 ms | {verdict(load_resources <= 300)} |")
    if first_menu is not None:
        summary.append(f"| first menu frame, from the window's opening (the splash clock's start) | {after_window:.0f} ms | ≤ 5000 + {FRAME_MS:.1f} ms | {verdict(after_window <= 5000 + FRAME_MS)} |")
        summary.append(f"| first menu frame, from the start of `main` (of it: opening the window, {window_open:.0f} ms) | {first_menu:.0f} ms | ≤ 5000 + {FRAME_MS:.1f} ms | {verdict(first_menu <= 5000 + FRAME_MS)} |")
    if whole:
        m, p_, e = whole["menus"], whole["play"], whole["empty"]
        ratio_menus = m["cores"] / e["cores"] if e["cores"] > 0 else float("inf")
        ratio_play = p_["cores"] / e["cores"] if e["cores"] > 0 else float("inf")
        rss = max(m["peak_rss_mb"], p_["peak_rss_mb"])
        summary.append(f"| CPU in the menus ÷ empty surface | {m['cores']:.3f} ÷ {e['cores']:.3f} cores = {ratio_menus:.2f} | ≤ 1.2 | {verdict(ratio_menus <= 1.2)} |")
        summary.append(f"| CPU in play ÷ empty surface | {p_['cores']:.3f} ÷ {e['cores']:.3f} cores = {ratio_play:.2f} | ≤ 1.5 | {verdict(ratio_play <= 1.5)} |")
        summary.append(f"| peak resident memory ÷ empty surface | {rss:.1f} ÷ {e['peak_rss_mb']:.1f} MB = {rss / e['peak_rss_mb']:.2f}, difference {rss - e['peak_rss_mb']:.1f} MB | ≤ 1.5 and ≤ 40 MB | {verdict(rss <= 1.5 * e['peak_rss_mb'] and rss - e['peak_rss_mb'] <= 40)} |")

    rss_steps = [statistics.median(l["rss_after_step_mb"][i] for l in loads) for i in range(len(steps))]
    rss_before = statistics.median(l["rss_before_mb"] for l in loads)
    loading = ["| Loading step | median time (ms) | resident memory after it (MB) |", "|---|---|---|",
               f"| before the first step | – | {rss_before:.1f} |"]
    for i, s in enumerate(steps):
        loading.append(f"| step {i + 1}{' (`LoadResources`)' if i == 2 else ''} | {s:.1f} | {rss_steps[i]:.1f} |")
    if whole:
        loading.append("")
        loading.append(f"Whole program, medians: menus {m['cores']:.3f} cores, play {p_['cores']:.3f} cores, "
                       f"empty surface {e['cores']:.3f} cores; peak resident memory menus {m['peak_rss_mb']:.1f} MB, "
                       f"play {p_['peak_rss_mb']:.1f} MB, empty surface {e['peak_rss_mb']:.1f} MB.")

    text = "\n".join(["## Targets", ""] + summary + ["", "## Scene sizes", ""] + lines +
                     ["", "## Loading", ""] + loading + [""])
    with open(os.path.join(out, "results.md"), "w") as f:
        f.write(text)
    with open(os.path.join(out, "results.json"), "w") as f:
        json.dump({"suite": rows, "loading": loads, "first_menu_ms": menus, "whole_program": whole}, f, indent=1)
    with open(os.path.join(out, "play_frame.dat"), "w") as f:
        f.write("# N play_ms queries_ms game_gl_ms floor_ms\n")
        for r in data_rows:
            f.write(" ".join(f"{v:.4f}" if isinstance(v, float) else str(v) for v in r) + "\n")
    print(text)
    plot(out, max(sizes) if sizes else 300)


def plot(out, largest):
    """The plot of the scene-size table, from OUT/play_frame.dat: the game's own cost on the
    left, the game drawing through GL against the floor on the right."""
    data = os.path.join(out, "play_frame.dat")
    if not shutil.which("gnuplot") or not os.path.exists(data):
        return
    script = f"""set terminal pngcairo size 1200,520 font ",11"
set output "{os.path.join(out, 'play_frame.png')}"
set multiplot layout 1,2 title "Cost of a play frame against scene size (medians; N enemies, 2N projectiles, N/5 impacts)"
set xlabel "enemies in the scene (N)"
set ylabel "milliseconds per frame"
set key top left
set grid
set xrange [0:{largest * 1.05:.0f}]
set yrange [0:*]
set title "the game's own cost, over the recording stand-in (one core)"
plot "{data}" using 1:2 with linespoints lw 2 title "play frame (update and draw)", \\
     "" using 1:3 with linespoints lw 2 title "of it: the scene's queries", \\
     0.5 with lines dt 2 lc rgb "gray40" title "target at N = 150: 0.5 ms"
set title "through real OpenGL (Mesa llvmpipe, Xvfb), with glFinish"
plot "{data}" using 1:4 with linespoints lw 2 title "the game drawing its frame", \\
     "" using 1:5 with linespoints lw 2 title "GL floor: the same stream replayed"
unset multiplot
"""
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    print(f"plot: {os.path.join(out, 'play_frame.png')}")


if __name__ == "__main__":
    main()
