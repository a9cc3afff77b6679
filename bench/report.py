#!/usr/bin/env python3
"""Runs the measurements of the benchmark suite and writes their tables and plot.

Called by scripts/bench, which builds the programs first. Everything that draws runs under a
private Xvfb; every whole-program run has an X server of its own, so that the server's
processor time can be told apart. Each figure is the median of repeated runs; ratios are
measured within one run of this script (with --against, another build's programs are run
interleaved with this build's, under the same load). Writes OUT/results.md (the tables),
OUT/results.json, OUT/play_frame.dat, OUT/play_frame.png (with gnuplot, when it is installed)
and the pictures the whole-program runs saved at the edges of their measured stretches.
"""
import argparse
import json
import math
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

FRAME_MS = 1000.0 / 60.0
CLK_TCK = os.sysconf("SC_CLK_TCK")

# The main menu comes at frame 302, after the splash's five seconds; it has settled by 420.
MENU_WINDOW = (420, 780)
# The yardsticks settle within two seconds.
EMPTY_WINDOW = (120, 480)
# Presents as fast as they go: 20 seconds at the most on a slow machine.
PRESENT_WINDOW = (300, 1500)
# Onslaught from the automatic player's game, as the beginner plays it: the expert clears the
# field as fast as it fills, so that in its first four minutes no more than two enemies are ever
# in view. The beginner's enemies gather: from frame 13,960 to 14,560 (near the end of its
# fourth minute of play) a heavy tank, droids and Kestrels are in view with tracers and the
# enemies' shells in flight, the bunker's shield down, and no panel opens (the upgrade screen
# opens some 150 frames after the stretch). The game is the same on every run and machine (the
# fixed clock, the player's own dice); other content moves it, so look at the stretch's
# pictures (play-start.png, play-end.png) when onslaught changes.
PLAY_MINUTES = 4
PLAY_PROFILE = "beginner"
PLAY_WINDOW = (13960, 14560)
# Taps from the main menu into onslaught play: play, onslaught, and the close button of the
# onslaught's first tip (the short mode's play, which is not measured).
SHORT_PLAY = """330 press 384 224
331 release 384 224
340 press 240 198
341 release 240 198
460 press 460 20
461 release 460 20
"""


def start_xvfb(work):
    """A private X server; returns its process and display name."""
    read_end, write_end = os.pipe()
    log = open(os.path.join(work, "xvfb.log"), "a")
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24", "-noreset", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    number = b""
    deadline = time.time() + 20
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


def app_folder(work, data, name, pictures=()):
    """An application folder holding the shipped data, as a player's does; with pictures, a
    graphics folder of those pictures alone."""
    folder = os.path.join(work, name)
    os.makedirs(folder, exist_ok=True)
    for sub in ("Config", "Audio", "Graphics"):
        link = os.path.join(folder, sub)
        if sub == "Graphics" and pictures:
            os.makedirs(link, exist_ok=True)
            for picture in pictures:
                shutil.copy(picture, os.path.join(link, os.path.basename(picture)))
        elif not os.path.exists(link):
            os.symlink(os.path.join(data, sub), link)
    return folder + "/"


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1])
    return 0


def smaps(pid):
    """Resident kilobytes by mapped file (its name without the folder), and the anonymous rest."""
    files, anonymous, current = {}, 0, ""
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            head = line.split()
            if head and "-" in head[0] and len(head) >= 5 and all(c in "0123456789abcdef-" for c in head[0]):
                path = " ".join(head[5:]) if len(head) > 5 else ""
                current = os.path.basename(path) if path.startswith("/") else ""
            elif line.startswith("Rss:"):
                kb = int(line.split()[1])
                if current:
                    files[current] = files.get(current, 0) + kb
                else:
                    anonymous += kb
    return {"files": files, "anonymous_kb": anonymous}


def png_complete(path):
    """True once the picture the test mode saves is there whole (its last chunk written)."""
    try:
        with open(path, "rb") as f:
            f.seek(-12, os.SEEK_END)
            return f.read(12)[4:8] == b"IEND"
    except OSError:
        return False


def write_script(path, lines, window, quit_after=30):
    """A test script: the given input lines, a picture at each end of the measured window, and
    the end a little after it."""
    start, end = window
    folder = os.path.dirname(path)
    with open(path, "w") as f:
        f.write(lines)
        f.write(f"{start} shot {folder}/start.png\n")
        f.write(f"{end} shot {folder}/end.png\n")
        f.write(f"{end + quit_after} quit\n")


def measure(work, name, command, env, script_lines, window, pace_from=1, alloc_preload=None,
            keep_maps=False, timeout=900):
    """One run of a program under its own X server: processor time of the program and of the
    server between the pictures at the window's two ends (cores: seconds of processor time a
    second; the end's picture, some milliseconds of the stand-in's, is inside), the program's
    peak resident memory by then and, when asked, its mappings there and its allocations
    (through the preload library) over the window."""
    run = os.path.join(work, name)
    os.makedirs(run, exist_ok=True)
    for old in ("start.png", "end.png", "alloc.json"):
        if os.path.exists(os.path.join(run, old)):
            os.remove(os.path.join(run, old))
    script = os.path.join(run, "script")
    write_script(script, script_lines, window)
    xvfb, display = start_xvfb(work)
    e = dict(env, DISPLAY=display, QUORVANE_TEST_SCRIPT=script)
    if pace_from:
        e["QUORVANE_TEST_PACE"] = str(pace_from)
    if alloc_preload:
        # Counted from the first frame after the window's first picture, over the window's
        # frames but its last (whose picture allocates in the stand-in).
        e["LD_PRELOAD"] = alloc_preload
        e["QUORVANE_ALLOC_OUT"] = os.path.join(run, "alloc.json")
        e["QUORVANE_ALLOC_FRAMES"] = str(window[1] - window[0] - 2)
    log = open(os.path.join(run, "log.txt"), "w")
    proc = subprocess.Popen(command, env=e, stdout=log, stderr=log)
    result = None
    try:
        deadline = time.time() + timeout

        def wait_for(picture):
            path = os.path.join(run, picture)
            while time.time() < deadline and proc.poll() is None and not png_complete(path):
                time.sleep(0.01)
            return png_complete(path)

        if not wait_for("start.png"):
            return None
        c0, x0, t0 = cpu_seconds(proc.pid), cpu_seconds(xvfb.pid), time.monotonic()
        if alloc_preload:
            proc.send_signal(signal.SIGUSR1)
        if not wait_for("end.png"):
            return None
        c1, x1, t1 = cpu_seconds(proc.pid), cpu_seconds(xvfb.pid), time.monotonic()
        span = t1 - t0
        frames = window[1] - window[0]
        result = {
            "seconds": span,
            "frames_per_second": frames / span if span > 0 else 0,
            "game_cores": (c1 - c0) / span,
            "x_cores": (x1 - x0) / span,
            "game_ms_per_frame": (c1 - c0) / frames * 1e3,
            "x_ms_per_frame": (x1 - x0) / frames * 1e3,
            "peak_rss_mb": status_kb(proc.pid, "VmHWM:") / 1024.0,
            "rss_mb": status_kb(proc.pid, "VmRSS:") / 1024.0,
        }
        result["both_cores"] = result["game_cores"] + result["x_cores"]
        if keep_maps:
            result["maps"] = smaps(proc.pid)
        if alloc_preload:
            out = os.path.join(run, "alloc.json")
            while time.time() < deadline and not os.path.exists(out):
                time.sleep(0.01)
            time.sleep(0.05)
            with open(out) as f:
                result["alloc"] = json.load(f)
        return result
    finally:
        if proc.poll() is None:
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
        proc.wait()
        xvfb.kill()
        xvfb.wait()


def median_run(samples):
    """The medians of repeated runs' figures; None when every run ended early."""
    good = [s for s in samples if s]
    if not good:
        return None
    keys = [k for k, v in good[0].items() if isinstance(v, (int, float))]
    out = {k: statistics.median(s[k] for s in good) for k in keys}
    out["runs"] = len(good)
    out["both_cores_runs"] = [s["both_cores"] for s in good]
    for extra in ("maps", "alloc"):
        if extra in good[0]:
            out[extra] = good[len(good) // 2][extra]
    return out


def play_script(build, data, work, env):
    """The automatic player's onslaught as a test script: it plays, faster than real time, and
    the input it gave the game becomes the script every measured program replays, so that all
    of them play exactly the same game."""
    player = os.path.join(build, "tests", "e2e", "e2e_autoplayer")
    trace = os.path.join(work, "player-trace.txt")
    xvfb, display = start_xvfb(work)
    try:
        e = dict(env, DISPLAY=display, QUORVANE_SCALE="1", QUORVANE_TEST_TRACE=trace,
                 QUORVANE_APP_DIR=app_folder(work, data, "player"))
        e.pop("QUORVANE_TEST_SCRIPT", None)
        report = subprocess.run([player, "onslaught", "--minutes", str(PLAY_MINUTES), "--profile", PLAY_PROFILE], env=e,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    finally:
        xvfb.kill()
        xvfb.wait()
    if report.returncode != 0:
        sys.exit("bench: the automatic player's onslaught failed:\n" + report.stdout[-2000:])
    lines = []
    with open(trace) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[1] == "back":
                lines.append(f"{parts[0]} back")
            elif len(parts) >= 8:
                lines.append(f"{parts[0]} {parts[1]} {parts[6]} {parts[7]}")
    return "\n".join(lines) + "\n", report.stdout


def whole_program(builds, data, work, env, repeats, preload, short=False):
    """Every whole-program figure, each build's runs interleaved with the others'. The short
    form runs each kind once over a second, the play only into the first wave's quiet start:
    so that everything keeps working."""
    global MENU_WINDOW, EMPTY_WINDOW, PRESENT_WINDOW, PLAY_WINDOW
    if short:
        MENU_WINDOW, EMPTY_WINDOW, PRESENT_WINDOW, PLAY_WINDOW = (420, 480), (60, 120), (60, 180), (520, 580)
        script, player_report = SHORT_PLAY, ""
    else:
        script, player_report = play_script(builds[0][1], data, work, env)
    results = {label: {} for label, _ in builds}
    # The first build's runs also present without shared memory (plain XPutImage), the
    # stand-in's fallback, for what the shared-memory present saves.
    kinds = ["menus", "play", "empty", "present", "menus_alloc", "play_alloc", "menus_plain", "present_plain"]
    samples = {label: {k: [] for k in kinds} for label, _ in builds}
    for i in range(repeats):
        for label, build in builds:
            game = os.path.join(build, "quorvane")
            empty = os.path.join(build, "quorvane_empty_surface")
            tag = f"{label}-{i}"
            samples[label]["menus"].append(measure(
                work, f"menus-{tag}", [game], dict(env, QUORVANE_APP_DIR=app_folder(work, data, f"a-menus-{tag}")),
                "", MENU_WINDOW, keep_maps=True))
            samples[label]["play"].append(measure(
                work, f"play-{tag}", [game], dict(env, QUORVANE_APP_DIR=app_folder(work, data, f"a-play-{tag}")),
                script, PLAY_WINDOW, pace_from=PLAY_WINDOW[0] - 120, keep_maps=True))
            samples[label]["empty"].append(measure(
                work, f"empty-{tag}", [empty, "1000"], env, "", EMPTY_WINDOW, keep_maps=True))
            samples[label]["present"].append(measure(
                work, f"present-{tag}", [empty, "1000"], env, "", PRESENT_WINDOW, pace_from=0))
            if label == builds[0][0]:
                plain = dict(env, QUORVANE_TEST_NO_SHM="1")
                samples[label]["menus_plain"].append(measure(
                    work, f"menusplain-{tag}", [game],
                    dict(plain, QUORVANE_APP_DIR=app_folder(work, data, f"a-menusplain-{tag}")), "", MENU_WINDOW))
                samples[label]["present_plain"].append(measure(
                    work, f"presentplain-{tag}", [empty, "1000"], plain, "", PRESENT_WINDOW, pace_from=0))
    # The allocations: once each, since they are counts.
    for label, build in builds:
        game = os.path.join(build, "quorvane")
        samples[label]["menus_alloc"].append(measure(
            work, f"menus-alloc-{label}", [game], dict(env, QUORVANE_APP_DIR=app_folder(work, data, f"a-ma-{label}")),
            "", MENU_WINDOW, alloc_preload=preload))
        samples[label]["play_alloc"].append(measure(
            work, f"play-alloc-{label}", [game], dict(env, QUORVANE_APP_DIR=app_folder(work, data, f"a-pa-{label}")),
            script, PLAY_WINDOW, pace_from=PLAY_WINDOW[0] - 120, alloc_preload=preload))
    # The picture floors: the menu's and the play's finished frames, from the first build's
    # runs, as one textured quad each, through the first build's yardstick.
    floor_program = os.path.join(builds[0][1], "quorvane_empty_surface")
    floors = {}
    for stretch in ("menus", "play"):
        picture = os.path.join(work, f"{stretch}-{builds[0][0]}-0", "start.png")
        if not os.path.exists(picture):
            continue
        frame = os.path.join(work, f"frame-{stretch}.png")
        shutil.copy(picture, frame)
        folder = app_folder(work, data, f"a-floor-{stretch}", pictures=[frame])
        runs = []
        for i in range(repeats):
            runs.append(measure(work, f"floor-{stretch}-{i}", [floor_program, "1000", "--picture", os.path.basename(frame)],
                                dict(env, QUORVANE_APP_DIR=folder), "", EMPTY_WINDOW))
        floors[stretch] = median_run(runs)
    for label, _ in builds:
        for kind in kinds:
            results[label][kind] = median_run(samples[label][kind])
    # The same script and the same frames: the builds' pictures must be the same.
    same = {}
    for label, _ in builds[1:]:
        for stretch in ("menus", "play"):
            for edge in ("start", "end"):
                pictures = [os.path.join(work, f"{stretch}-{l}-0", f"{edge}.png") for l in ("this", label)]
                if all(os.path.exists(p) for p in pictures):
                    same[f"{label}: {stretch} {edge}"] = open(pictures[0], "rb").read() == open(pictures[1], "rb").read()
    return {"builds": results, "floors": floors, "same_pictures": same, "player": player_report}


def run_json(command, env):
    out = subprocess.run(command, env=env, check=True, stdout=subprocess.PIPE, text=True).stdout
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("{"):
            return json.loads(line)
    sys.exit(f"bench: no result from {' '.join(command)}")


def suite(build, work, env, repeats, short, sizes, only=None):
    out = os.path.join(work, f"suite-{abs(hash(build))}.json")
    e = dict(env)
    command = [os.path.join(build, "quorvane_bench"), f"--benchmark_out={out}",
               "--benchmark_out_format=json"]
    e["QUORVANE_BENCH_SIZES"] = sizes
    if only:
        command.append(f"--benchmark_filter={only}")
    if short:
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


def fmt(v, digits=3):
    return "–" if v is None or (isinstance(v, float) and math.isnan(v)) else f"{v:.{digits}f}"


def alloc_split(alloc):
    """Allocations a frame: all, the game's own code, the libraries (by file, largest first)."""
    if not alloc or not alloc.get("frames"):
        return None
    frames = alloc["frames"]
    owners = {name: counts[0] / frames for name, counts in alloc["owners"].items()}
    game = sum(v for k, v in owners.items() if k in ("quorvane",))
    libraries = {k: v for k, v in owners.items() if k != "quorvane"}
    return {"all": alloc["allocations"] / frames, "game": game, "libraries": sum(libraries.values()),
            "by_library": dict(sorted(libraries.items(), key=lambda kv: -kv[1]))}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--short", action="store_true")
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--against", action="append", default=[],
                        help="another build folder, measured side by side, as NAME=FOLDER (may be given again)")
    parser.add_argument("--plot-only", action="store_true", help="redraw the plot of OUT's table")
    args = parser.parse_args()
    if args.plot_only:
        plot(os.path.abspath(args.out), 1000)
        return
    repeats = 1 if args.short else args.repeats
    build, out = os.path.abspath(args.build), os.path.abspath(args.out)
    others = []
    for given in args.against:
        name, _, folder = given.rpartition("=")
        name = name or os.path.basename(os.path.normpath(folder))
        if name == "this" or name in (n for n, _ in others) or "-" in name:
            sys.exit(f"bench: another build needs a name of its own, without '-': {given}")
        others.append((name, os.path.abspath(folder)))
    against = others[0][1] if others else None
    builds = [("this", build)] + others
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="quorvane-bench-")
    xvfb, display = start_xvfb(work)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    for setting in ("QUORVANE_TEST_SCRIPT", "QUORVANE_TEST_PACE", "LD_PRELOAD"):
        env.pop(setting, None)
    sizes = "50" if args.short else "50,150,300,600,1000"
    load = os.popen("cat /proc/loadavg").read().split()[:3]
    try:
        rows = suite(build, work, env, repeats, args.short, sizes)
        against_rows = suite(against, work, env, repeats, False, "150,1000", "BM_PlayFrame/") if against and not args.short else {}
        bench = os.path.join(build, "quorvane_bench")
        loads = [run_json([bench, "--loading"], dict(env, QUORVANE_APP_DIR=app_folder(work, args.data, f"load{i}")))
                 for i in range(1 if args.short else repeats)]
        against_loads = [run_json([os.path.join(against, "quorvane_bench"), "--loading"],
                                  dict(env, QUORVANE_APP_DIR=app_folder(work, args.data, f"aload{i}")))
                         for i in range(repeats)] if against and not args.short else []
        menus = [run_json([bench, "--first-menu"], dict(env, QUORVANE_APP_DIR=app_folder(work, args.data, f"first{i}")))
                 for i in range(0 if args.short else repeats)]
        whole = whole_program(builds, args.data, work, env, 1 if args.short else 3,
                              os.path.join(build, "libquorvane_alloc_preload.so"), args.short)
        if not args.short:
            for name in os.listdir(work):
                if name.startswith(("menus-this-0", "play-this-0")):
                    for edge in ("start", "end"):
                        p = os.path.join(work, name, f"{edge}.png")
                        if os.path.exists(p):
                            shutil.copy(p, os.path.join(out, f"{name.split('-')[0]}-{edge}.png"))
        load_after = os.popen("cat /proc/loadavg").read().split()[:3]
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    text, data_rows, sizes_run = tables(rows, against_rows, loads, against_loads, menus, whole, load, load_after,
                                        [name for name, _ in builds])
    with open(os.path.join(out, "results.md"), "w") as f:
        f.write(text)
    with open(os.path.join(out, "results.json"), "w") as f:
        json.dump({"suite": rows, "against_suite": against_rows, "loading": loads, "against_loading": against_loads,
                   "first_menu_ms": menus, "whole_program": whole, "load_average": [load, load_after]}, f, indent=1)
    with open(os.path.join(out, "play_frame.dat"), "w") as f:
        f.write("# N play_ms queries_ms game_gl_ms floor_ms\n")
        for r in data_rows:
            f.write(" ".join(f"{v:.4f}" if isinstance(v, float) else str(v) for v in r) + "\n")
    print(text)
    plot(out, max(sizes_run) if sizes_run else 300)


def tables(rows, against_rows, loads, against_loads, menus, whole, load, load_after, labels):
    play, queries = rows.get("BM_PlayFrame", {}), rows.get("BM_PlayFrameQueries", {})
    gl, allocs = rows.get("BM_GLRatio", {}), rows.get("BM_Allocations", {})
    sizes = sorted(play)

    def ms(b):
        return b["real_time"]  # reported in milliseconds

    old_play = against_rows.get("BM_PlayFrame", {})
    lines = [f"| N | objects | play frame, own cost (ms) | {labels[1] if len(labels) > 1 else 'another build'} (ms) | of it in queries | queries a frame | game through GL (ms) | GL floor (ms) | game ÷ floor | allocations / frame | of them beyond spawned objects |",
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    data_rows = []
    menu, menu_gl = rows.get("BM_MenuFrame", {}).get(0), rows.get("BM_MenuGLRatio", {}).get(0)
    if menu:
        lines.append("| main menu | {:.0f} | {:.3f} | – | – | – | {} | {} | {} | – | – |".format(
            menu["objects"], ms(menu), fmt(menu_gl and menu_gl["game_ms"], 2),
            fmt(menu_gl and menu_gl["floor_ms"], 2), fmt(menu_gl and menu_gl["ratio"], 2)))
    for n in sizes:
        p, q, g, a = play[n], queries.get(n), gl.get(n), allocs.get(n)
        share = q["query_share"] if q else float("nan")
        lines.append("| {} | {:.0f} | {:.3f} | {} | {:.0f} % | {} | {} | {} | {} | {} | {} |".format(
            n, p["objects"], ms(p), fmt(ms(old_play[n]) if n in old_play else None), share * 100,
            fmt(q and q["queries"], 0), fmt(g and g["game_ms"], 2), fmt(g and g["floor_ms"], 2),
            fmt(g and g["ratio"], 2), fmt(a and a["allocs_per_frame"], 2), fmt(a and a["beyond_per_frame"], 2)))
        data_rows.append((n, ms(p), ms(p) * share, g["game_ms"] if g else float("nan"),
                          g["floor_ms"] if g else float("nan")))

    steps = [statistics.median(l["steps_ms"][i] for l in loads) for i in range(len(loads[0]["steps_ms"]))]
    load_resources = statistics.median(l["load_resources_ms"] for l in loads)
    old_load_resources = statistics.median(l["load_resources_ms"] for l in against_loads) if against_loads else None
    first_menu = statistics.median(x["first_menu_frame_ms"] for x in menus) if menus else None
    after_window = statistics.median(x["first_menu_frame_ms"] - x["window_open_ms"] for x in menus) if menus else None
    window_open = statistics.median(x["window_open_ms"] for x in menus) if menus else None

    summary = ["| Figure | Measured | Target | |", "|---|---|---|---|"]
    at150, at1000 = play.get(150), play.get(1000)
    if at1000 and at150:
        exponent = math.log(ms(at1000) / ms(at150)) / math.log(1000 / 150)
        summary.append(f"| game's own frame, N = 1,000 | {ms(at1000):.3f} ms; growth from N = 150 with exponent {exponent:.2f} | ≤ 1.8 ms, exponent ≤ 1.15 | {verdict(ms(at1000) <= 1.8 and exponent <= 1.15)} |")
    if at150:
        summary.append(f"| game's own frame, N = 150 | {ms(at150):.3f} ms | ≤ 0.16 ms | {verdict(ms(at150) <= 0.16)} |")
    whole_lines = []
    if whole:
        w = whole["builds"]
        first = labels[1] if len(labels) > 1 else None
        this, today = w["this"], (w.get(first) if first else None)
        floors = whole["floors"]
        if today and this["menus"] and today["menus"]:
            r = this["menus"]["both_cores"] / today["menus"]["both_cores"]
            summary.append(f"| menus, game + X server, against {first} | {this['menus']['both_cores']:.3f} ÷ {today['menus']['both_cores']:.3f} cores = {r:.2f} | ≤ 0.6 | {verdict(r <= 0.6)} |")
        if today and this["play"] and today["play"]:
            r = this["play"]["both_cores"] / today["play"]["both_cores"]
            summary.append(f"| busy onslaught at 60 Hz, game + X server, against {first} | {this['play']['both_cores']:.3f} ÷ {today['play']['both_cores']:.3f} cores = {r:.2f} | ≤ 0.7 | {verdict(r <= 0.7)} |")
        for other in labels[2:]:
            o = w.get(other)
            for stretch, what in (("menus", "menus"), ("play", "busy onslaught")):
                if o and o[stretch] and this[stretch]:
                    r = this[stretch]["both_cores"] / o[stretch]["both_cores"]
                    summary.append(f"| {what}, game + X server, against {other} | {this[stretch]['both_cores']:.3f} ÷ {o[stretch]['both_cores']:.3f} cores = {r:.2f} | (the same ratio against another build) | – |")
        if floors.get("menus") and this["menus"]:
            r = this["menus"]["both_cores"] / floors["menus"]["both_cores"]
            summary.append(f"| menu frame against the picture floor (game + X server) | {this['menus']['both_cores']:.3f} ÷ {floors['menus']['both_cores']:.3f} cores = {r:.2f} | stated; ≤ 2.5 | {verdict(r <= 2.5)} |")
        if this["empty"]:
            peak = max(this["menus"]["peak_rss_mb"], this["play"]["peak_rss_mb"])
            over = peak - this["empty"]["peak_rss_mb"]
            old = ""
            if today and today["empty"]:
                old_peak = max(today["menus"]["peak_rss_mb"], today["play"]["peak_rss_mb"])
                old = f" ({first} {old_peak - today['empty']['peak_rss_mb']:.1f} MB)"
            summary.append(f"| resident memory over the empty program (peak) | {peak:.1f} − {this['empty']['peak_rss_mb']:.1f} MB = {over:.1f} MB{old} | ≤ 40 MB | {verdict(over <= 40)} |")
        same = whole["same_pictures"]
        if same:
            ok = all(same.values())
            summary.append(f"| frames of this build and the others, same script | {', '.join(k + (' same' if v else ' **differ**') for k, v in same.items())} | bit-identical | {verdict(ok)} |")
        whole_lines = whole_tables(whole, loads[0])
    worst_ratio = max((g["ratio"] for g in gl.values()), default=None)
    if worst_ratio is not None:
        summary.append(f"| game through real GL ÷ GL floor (worst N) | {worst_ratio:.2f} | ≤ 1.3 | {verdict(worst_ratio <= 1.3)} |")
    worst_beyond = max((a["beyond_per_frame"] for a in allocs.values()), default=None)
    if worst_beyond is not None:
        summary.append(f"| heap allocations per steady frame beyond spawned objects, the game's own code (worst N) | {worst_beyond:.2f} | 0 | {verdict(worst_beyond == 0)} |")
    old = f" ({labels[1]} {old_load_resources:.0f} ms)" if old_load_resources else ""
    summary.append(f"| `LoadResources` | {load_resources:.0f} ms{old} | ≤ 300 ms | {verdict(load_resources <= 300)} |")
    if first_menu is not None:
        summary.append(f"| first menu frame, from the window's opening (the splash clock's start) | {after_window:.0f} ms | ≤ 5000 + {FRAME_MS:.1f} ms | {verdict(after_window <= 5000 + FRAME_MS)} |")
        summary.append(f"| first menu frame, from the start of `main` (of it: opening the window, {window_open:.0f} ms) | {first_menu:.0f} ms | ≤ 5000 + {FRAME_MS:.1f} ms | {verdict(first_menu <= 5000 + FRAME_MS)} |")

    rss_steps = [statistics.median(l["rss_after_step_mb"][i] for l in loads) for i in range(len(steps))]
    rss_before = statistics.median(l["rss_before_mb"] for l in loads)
    loading = ["| Loading step | median time (ms) | resident memory after it (MB) |", "|---|---|---|",
               f"| before the first step | – | {rss_before:.1f} |"]
    for i, s in enumerate(steps):
        loading.append(f"| step {i + 1}{' (`LoadResources`)' if i == 2 else ''} | {s:.1f} | {rss_steps[i]:.1f} |")
    l0 = loads[0]
    if "sound_bytes" in l0:
        loading.append("")
        loading.append(f"Loaded data: {l0['sounds']} sounds holding {l0['sound_bytes'] / 1e6:.2f} MB of samples; "
                       f"{l0['textures']} textures holding {l0['texture_bytes'] / 1e6:.2f} MB as uploaded "
                       f"({l0['texture_bytes_as_rgba'] / 1e6:.2f} MB if all were RGBA), formats "
                       + ", ".join(f"{k} {v}" for k, v in l0["texture_formats"].items()) + ".")

    machine = (f"Load average when the run started {' '.join(load)}, when it ended {' '.join(load_after)} "
               f"({os.cpu_count()} processors visible).")
    text = "\n".join(["## Targets", "", machine, ""] + summary + ["", "## Scene sizes", ""] + lines +
                     ["", "## Loading", ""] + loading + [""] + whole_lines)
    return text, data_rows, sizes


def whole_tables(whole, loaded):
    """The whole-program tables: processor time at 60 Hz, the present, allocations, memory."""
    w, floors = whole["builds"], whole["floors"]
    labels = list(w)
    names = {l: ("this build" if l == "this" else l) for l in labels}
    out = ["## Whole program", "",
           "Cores: seconds of processor time a second over the measured stretch (medians of three runs, "
           "the range of the three runs' sums in brackets; the game's process with all its threads, and its "
           "private X server apart).", "",
           "| Run | " + " | ".join(f"{names[l]}: game, X, both" for l in labels) + " | frames a second |",
           "|---|" + "---|" * len(labels) + "---|"]

    def row(title, runs):
        cells = []
        fps = None
        for r in runs:
            if not r:
                cells.append("–")
                continue
            spread = r.get("both_cores_runs", [])
            extent = f" ({min(spread):.3f}–{max(spread):.3f})" if len(spread) > 1 else ""
            cells.append(f"{r['game_cores']:.3f}, {r['x_cores']:.3f}, {r['both_cores']:.3f}{extent}")
            fps = r["frames_per_second"]
        out.append(f"| {title} | " + " | ".join(cells) + f" | {fmt(fps, 1)} |")

    row("main menu (frames 420–780)", [w[l]["menus"] for l in labels])
    row(f"busy onslaught (frames {PLAY_WINDOW[0]}–{PLAY_WINDOW[1]})", [w[l]["play"] for l in labels])
    row("empty surface (clear and present)", [w[l]["empty"] for l in labels])
    for stretch, title in (("menus", "picture floor: the menu's frame as one quad"),
                           ("play", "picture floor: the onslaught's frame as one quad")):
        if floors.get(stretch):
            row(title, [floors[stretch]] + [None] * (len(labels) - 1))
    out += ["", "The present on its own: the empty surface without the display's pace, as many frames as it "
                "can show (milliseconds of processor time a frame).", "",
            "| Build | game ms / frame | X server ms / frame | frames a second |", "|---|---|---|---|"]
    for l in labels:
        p = w[l]["present"]
        if p:
            out.append(f"| {names[l]} | {p['game_ms_per_frame']:.3f} | {p['x_ms_per_frame']:.3f} | {p['frames_per_second']:.0f} |")
    first = w[labels[0]]
    if first.get("menus_plain") or first.get("present_plain"):
        out += ["", f"The present of {names[labels[0]]} through a shared-memory image (MIT-SHM, the default where "
                    "the X server offers it) against the plain XPutImage it falls back to, which sends every frame "
                    "over the X socket: the main menu at 60 Hz (cores) and the empty surface unpaced (milliseconds "
                    "of processor time a frame).", "",
                "| Present | menus: game, X, both (cores) | empty surface: game ms / frame | X server ms / frame |",
                "|---|---|---|---|"]
        for title, menus, present in (("shared memory", first["menus"], first["present"]),
                                      ("plain XPutImage", first.get("menus_plain"), first.get("present_plain"))):
            m = f"{menus['game_cores']:.3f}, {menus['x_cores']:.3f}, {menus['both_cores']:.3f}" if menus else "–"
            p = (f"{present['game_ms_per_frame']:.3f} | {present['x_ms_per_frame']:.3f}" if present else "– | –")
            out.append(f"| {title} | {m} | {p} |")
    out += ["", "Heap allocations a frame of the real program (every thread), by the code that made them: "
                "the game's own code, or a library's.", "",
            "| Build, stretch | all | the game's code | libraries | largest library shares |", "|---|---|---|---|---|"]
    for l in labels:
        for kind, title in (("menus_alloc", "main menu"), ("play_alloc", "busy onslaught")):
            r = w[l][kind]
            s = alloc_split(r and r.get("alloc"))
            if s:
                top = ", ".join(f"{k} {v:.1f}" for k, v in list(s["by_library"].items())[:4])
                out.append(f"| {names[l]}, {title} | {s['all']:.1f} | {s['game']:.2f} | {s['libraries']:.1f} | {top} |")
    this = w["this"]
    if this["play"] and this["empty"] and "maps" in this["play"] and "maps" in this["empty"]:
        game_maps, empty_maps = this["play"]["maps"], this["empty"]["maps"]
        out += ["", "Resident memory of this build's busy onslaught over the empty surface's, by mapping "
                    f"(at the end of the measured stretch; peak {this['play']['peak_rss_mb']:.1f} MB against "
                    f"{this['empty']['peak_rss_mb']:.1f} MB):", "",
                "| Mapping | game (MB) | empty surface (MB) | difference (MB) |", "|---|---|---|---|"]
        names_all = set(game_maps["files"]) | set(empty_maps["files"])
        diffs = sorted(((game_maps["files"].get(n, 0) - empty_maps["files"].get(n, 0), n) for n in names_all), reverse=True)
        shown = 0
        rest = 0
        for d, n in diffs:
            if abs(d) >= 256 and shown < 12:
                out.append(f"| {n} | {game_maps['files'].get(n, 0) / 1024:.1f} | {empty_maps['files'].get(n, 0) / 1024:.1f} | {d / 1024:+.1f} |")
                shown += 1
            else:
                rest += d
        out.append(f"| other files | | | {rest / 1024:+.1f} |")
        anonymous = (game_maps["anonymous_kb"] - empty_maps["anonymous_kb"]) / 1024
        out.append(f"| anonymous (heaps, the driver's buffers and code) | {game_maps['anonymous_kb'] / 1024:.1f} | "
                   f"{empty_maps['anonymous_kb'] / 1024:.1f} | {anonymous:+.1f} |")
        if "heap_free_kept_bytes" in loaded:
            llvm = sum(d for d, n in diffs if n.startswith("libLLVM")) / 1024
            libraries = sum(d for d, n in diffs if not n.startswith("libLLVM")) / 1024
            sounds = loaded["sound_bytes"] / 2**20
            textures = loaded["texture_bytes"] / 2**20
            kept = loaded["heap_free_kept_bytes"] / 2**20
            drawing = loaded["rss_after_menu_frames_mb"] - loaded["rss_loaded_mb"]
            total = this["play"]["rss_mb"] - this["empty"]["rss_mb"]
            out += ["", f"What this build's busy onslaught holds over the empty surface, by cause ({total:.1f} MB "
                        "resident at the end of the stretch):", "",
                    "| Cause | MB | counted as |", "|---|---|---|",
                    f"| the sounds' samples | {sounds:.1f} | the chunks' lengths (16-bit stereo at 44.1 kHz, from mono files) |",
                    f"| the textures, in the driver's memory | {textures:.1f} | their sizes in their upload formats, mipmaps a third more; pictures loaded at play's start not counted |",
                    f"| the allocator's free memory kept after loading | {kept:.1f} | `mallinfo2` after loading: freed decoding buffers not given back |",
                    f"| LLVM's code pages | {llvm:.1f} | the mapping's difference: Mesa compiling the game's drawing states |",
                    f"| other libraries' pages | {libraries:.1f} | the other mappings' differences (SDL_mixer, the decoders, the game's own code, ...) |",
                    f"| the rest of the anonymous memory | {anonymous - sounds - textures - kept:.1f} | the driver's shaders and buffers for the game's frames (drawing the menus' first second adds {drawing:.1f} MB, LLVM's pages among them), the game's objects, meshes, fonts and tables, SDL's and X's buffers |"]
    out.append("")
    return out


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
     1.8 with lines dt 2 lc rgb "gray40" title "target at N = 1,000: 1.8 ms"
set title "through real OpenGL (Mesa llvmpipe, Xvfb), with glFinish"
plot "{data}" using 1:4 with linespoints lw 2 title "the game drawing its frame", \\
     "" using 1:5 with linespoints lw 2 title "GL floor: the same stream replayed"
unset multiplot
"""
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    print(f"plot: {os.path.join(out, 'play_frame.png')}")


if __name__ == "__main__":
    main()
