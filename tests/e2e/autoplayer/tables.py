#!/usr/bin/env python3
"""Turns the automatic player's reports into the playtest tables of docs/playtests.md.

    tables.py DIR   reads DIR/campaign-PROFILE-SEED.txt and DIR/onslaught-PROFILE-SEED.txt
                    (e2e_autoplayer's standard output) and prints the tables in Markdown

Per profile: the integrity at the end of each campaign wave, seed by seed (and the wave the
bunker fell in), the means of time, kills, integrity lost and resources per wave, and per
minute of onslaught the enemies on the field, the kills and the score, with the minute the
bunker fell in each seed.
"""
import glob
import os
import re
import sys

PROFILES = ("beginner", "regular", "expert")
WAVE = re.compile(r"wave +(\d+) +(\d+):(\d\d) +(\d+) kills +integrity +(\d+)% \( *([-+]?\d+)\) +resources +(\d+)")
MINUTE = re.compile(r" *(\d+) +([\d.]+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+)%$")
FELL_WAVE = re.compile(r"the bunker fell in wave (\d+)")
FELL_AT = re.compile(r"the bunker fell after (\d+):(\d\d)")
ENDLESS = re.compile(r"the opening is over at (\d+):(\d\d)")


def runs(folder, mode, profile):
    found = []
    for path in glob.glob(os.path.join(folder, f"{mode}-{profile}-*.txt")):
        seed = int(re.search(r"-(\d+)\.txt$", path).group(1))
        with open(path) as f:
            found.append((seed, f.read()))
    return sorted(found)


def mean(values):
    return sum(values) / len(values) if values else 0.0


def campaign(folder, out):
    for profile in PROFILES:
        reports = runs(folder, "campaign", profile)
        if not reports:
            continue
        waves = {}
        outcome = {}
        for seed, text in reports:
            for m in WAVE.finditer(text):
                w = int(m.group(1))
                waves.setdefault(w, {})[seed] = (int(m.group(2)) * 60 + int(m.group(3)), int(m.group(4)),
                                                 int(m.group(5)), int(m.group(6)), int(m.group(7)))
            fell = FELL_WAVE.search(text)
            outcome[seed] = f"fell in wave {fell.group(1)}" if fell else ("won" if "Victory!" in text else "?")
        seeds = [s for s, _ in reports]
        out.append(f"### Campaign: {profile}\n")
        out.append("Integrity at the end of each wave (and what the wave took), by seed:\n")
        out.append("| wave | " + " | ".join(f"seed {s}" for s in seeds) + " |")
        out.append("|---:|" + "---:|" * len(seeds))
        for w in sorted(waves):
            cells = []
            for s in seeds:
                v = waves[w].get(s)
                cells.append(f"{v[2]} % ({v[3]:+d})" if v else "")
            out.append(f"| {w} | " + " | ".join(cells) + " |")
        out.append("| end | " + " | ".join(outcome[s] for s in seeds) + " |\n")
        out.append("Means over the seeds that played the wave:\n")
        out.append("| wave | played | time | kills | integrity lost | resources at its end |")
        out.append("|---:|---:|---:|---:|---:|---:|")
        for w in sorted(waves):
            v = list(waves[w].values())
            t = mean([x[0] for x in v])
            out.append(f"| {w} | {len(v)} | {int(t) // 60}:{int(t) % 60:02d} | {mean([x[1] for x in v]):.1f} | "
                       f"{-mean([x[3] for x in v]) + 0.0:.1f} % | {mean([x[4] for x in v]):.0f} |")
        out.append("")


def onslaught(folder, out):
    minutes = {}
    falls = {}
    endless = {}
    for profile in PROFILES:
        for seed, text in runs(folder, "onslaught", profile):
            for line in text.splitlines():
                m = MINUTE.match(line)
                if m:
                    minutes.setdefault(profile, {}).setdefault(int(m.group(1)), []).append(
                        (float(m.group(2)), int(m.group(3)), int(m.group(4)), int(m.group(6))))
            fell = FELL_AT.search(text)
            falls.setdefault(profile, []).append(
                (seed, f"{fell.group(1)}:{fell.group(2)}" if fell else "stood"))
            e = ENDLESS.search(text)
            if e:
                endless.setdefault(profile, []).append(int(e.group(1)) + int(e.group(2)) / 60)
    if not minutes:
        return
    out.append("### Onslaught\n")
    out.append("The bunker fell after (minutes:seconds of play), by seed:\n")
    for profile in PROFILES:
        if profile in falls:
            out.append(f"- {profile}: " + ", ".join(f"seed {s} {t}" for s, t in falls[profile]))
    for profile in PROFILES:
        if profile in endless:
            out.append(f"- the {profile}'s games reached the endless rounds after {mean(endless[profile]):.1f} "
                       f"minutes on average")
    out.append("")
    shown = [p for p in PROFILES if p in minutes]
    out.append("Five minutes at a time, the means over the seeds still playing (enemies on the field; score "
               "a minute):\n")
    out.append("| minutes | " + " | ".join(f"{p}: enemies | score a minute" for p in shown) + " |")
    out.append("|---|" + "---:|---:|" * len(shown))
    last = max(max(minutes[p]) for p in shown)
    for first in range(1, last + 1, 5):
        cells = []
        for p in shown:
            v = [x for m in range(first, first + 5) for x in minutes[p].get(m, [])]
            cells.append(f"{mean([x[0] for x in v]):.1f} | {mean([x[3] for x in v]):.0f}" if v else " | ")
        out.append(f"| {first} to {first + 4} | " + " | ".join(cells) + " |")
    out.append("")
    out.append("Per minute of play, the means over the seeds still playing it: the enemies on the field "
               "(mean over the minute, and the most at once), the player's kills and the score the "
               "minute brought.\n")
    out.append("| minute | " + " | ".join(f"{p}: enemies (most) | kills | score" for p in shown) + " |")
    out.append("|---:|" + "---:|---:|---:|" * len(shown))
    last = max(max(minutes[p]) for p in shown)
    for minute in range(1, last + 1):
        cells = []
        for p in shown:
            v = minutes[p].get(minute)
            if v:
                cells.append(f"{mean([x[0] for x in v]):.1f} ({max(x[1] for x in v)}) | "
                             f"{mean([x[2] for x in v]):.0f} | {mean([x[3] for x in v]):.0f}")
            else:
                cells.append(" | | ")
        out.append(f"| {minute} | " + " | ".join(cells) + " |")
    out.append("")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = []
    campaign(sys.argv[1], out)
    onslaught(sys.argv[1], out)
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
