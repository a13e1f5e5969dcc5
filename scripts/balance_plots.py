#!/usr/bin/python3
"""Plots of the balance simulator's CSV files and the page docs/balance.md that shows them.

usage: balance_plots.py RUNS_DIR DOCS_DIR
RUNS_DIR holds PROFILE-timeline.csv and PROFILE-milestones.csv of each profile run (hybridlab simulate
--out RUNS_DIR); DOCS_DIR gets balance.md and the pictures in DOCS_DIR/balance/.
"""
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")  # files only, no display
import matplotlib.pyplot as plt  # noqa: E402

PROFILES = ["idle", "tapper", "engaged"]
SLOTS = 8


def read_rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def load(runs):
    data = {}
    for profile in PROFILES:
        timeline = os.path.join(runs, profile + "-timeline.csv")
        milestones = os.path.join(runs, profile + "-milestones.csv")
        if os.path.exists(timeline) and os.path.exists(milestones):
            data[profile] = (read_rows(timeline), read_rows(milestones))
    return data


def log_plot(data, column, label, path):
    fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
    for profile, (timeline, _) in data.items():
        hours = [float(r["minute"]) / 60 for r in timeline]
        values = [max(float(r[column]), 1e-3) for r in timeline]
        ax.plot(hours, values, label=profile)
    ax.set_yscale("log")
    ax.set_xlabel("simulated hours")
    ax.set_ylabel(label)
    ax.grid(True, which="major", alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def slot_minutes(milestones):
    took = {}
    for m in milestones:
        if m["milestone"] == "slot_finished":
            took[int(m["number"])] = float(m["detail"])
    return took


def slot_plot(data, path):
    fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
    width = 0.8 / max(len(data), 1)
    for i, (profile, (_, milestones)) in enumerate(data.items()):
        took = slot_minutes(milestones)
        slots = sorted(took)
        ax.bar([s + (i - (len(data) - 1) / 2) * width for s in slots], [took[s] for s in slots], width, label=profile)
    ax.set_xticks(range(1, SLOTS + 1))
    ax.set_xlabel("slot")
    ax.set_ylabel("minutes to finish (after the slot before)")
    ax.grid(True, axis="y", alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def fmt_minutes(value):
    return "-" if value is None else "%.1f" % value


def found_features(runs):
    """The engaged player's lines on the bonus features it found, from its summary."""
    path = os.path.join(runs, "engaged-summary.txt")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.strip() for line in f if line.strip().startswith("features ")]


def page(data, features):
    lines = [
        "# Balance",
        "",
        "What three kinds of player reach in the first 24 simulated hours, played by `hybridlab simulate` on",
        "the game's own content at a fixed frame step of 0.1 s. Made by `scripts/balance.sh`; do not edit by hand.",
        "",
        "- `idle` opens the game four times a day (08:00, 12:30, 18:00, 22:00) for three minutes, takes the",
        "  offline earnings with the plain claim and buys the cheapest affordable parts;",
        "- `tapper` plays all the time, taps three times a second and buys the cheapest affordable part every second;",
        "- `engaged` plays like the tapper and takes every bonus claim the moment it is offered.",
        "",
    ]
    if features:
        lines += ["The engaged player looks for the bonus features by the components they add to the laboratory:", ""]
        lines += ["- " + line for line in features]
        lines += [""]
    lines += [
        "![DNA](balance/dna.png)",
        "",
        "![Income per second](balance/income.png)",
        "",
        "![Minutes to finish each slot](balance/slots.png)",
        "",
        "## Slots",
        "",
        "Minutes of simulated time: when the slot was unlocked, when its animal was finished, and how long that",
        "took after the slot before was finished (\"-\": not reached in the run).",
        "",
        "| slot | " + " | ".join("%s unlocked | %s finished | %s took" % (p, p, p) for p in data) + " |",
        "|---:|" + "---:|" * (3 * len(data)),
    ]
    for slot in range(1, SLOTS + 1):
        cells = []
        for profile, (_, milestones) in data.items():
            unlocked = finished = took = None
            for m in milestones:
                if int(m["number"]) != slot:
                    continue
                if m["milestone"] == "unlock":
                    unlocked = float(m["minute"])
                elif m["milestone"] == "slot_finished":
                    finished, took = float(m["minute"]), float(m["detail"])
            cells += [fmt_minutes(unlocked), fmt_minutes(finished), fmt_minutes(took)]
        lines.append("| %d | %s |" % (slot, " | ".join(cells)))
    lines += ["", "## At the end of the run", "", "| profile | DNA | income per second | diamonds | level | parts | slots finished | multiplier |",
              "|---|---:|---:|---:|---:|---:|---:|---:|"]
    for profile, (timeline, _) in data.items():
        r = timeline[-1]
        lines.append("| %s | %.3g | %.3g | %s | %s | %s | %s | %s |" % (
            profile, float(r["dna"]), float(r["income_per_second"]), r["diamonds"], r["level"], r["parts_owned"],
            r["slots_finished"], r["multiplier"]))
    lines += ["", "## Levels", "", "Minute at which each level was reached.", "",
              "| level | " + " | ".join(data) + " |", "|---:|" + "---:|" * len(data)]
    levels = {}
    for profile, (_, milestones) in data.items():
        for m in milestones:
            if m["milestone"] == "level":
                levels.setdefault(int(m["number"]), {})[profile] = float(m["minute"])
    for level in sorted(levels):
        lines.append("| %d | %s |" % (level, " | ".join(fmt_minutes(levels[level].get(p)) for p in data)))
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    runs, docs = sys.argv[1], sys.argv[2]
    data = load(runs)
    if not data:
        sys.exit("balance_plots: no PROFILE-timeline.csv and PROFILE-milestones.csv in " + runs)
    pictures = os.path.join(docs, "balance")
    os.makedirs(pictures, exist_ok=True)
    log_plot(data, "dna", "DNA (log scale)", os.path.join(pictures, "dna.png"))
    log_plot(data, "income_per_second", "income per second (log scale)", os.path.join(pictures, "income.png"))
    slot_plot(data, os.path.join(pictures, "slots.png"))
    with open(os.path.join(docs, "balance.md"), "w") as f:
        f.write(page(data, found_features(runs)))


if __name__ == "__main__":
    main()
