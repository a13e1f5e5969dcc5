#!/usr/bin/env python3
"""Plots of `hybridlab report`: python3 scripts/analytics_plots.py REPORT_DIR [SIM_DIR]

Reads the report's CSV files (funnel, milestones, retention, claims) and, from SIM_DIR, the balance
simulator's PROFILE-milestones.csv of each profile, and writes PNG plots beside the CSV files: the
players' median minutes to each milestone with the profiles' own times drawn beside them."""
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

PROFILES = ("idle", "tapper", "engaged")


def rows(path):
    if not os.path.exists(path):
        return []
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def sim_milestones(sim_dir):
    """Minutes to each milestone per profile, named as the report names them."""
    out = {}
    for profile in PROFILES:
        times = {}
        for r in rows(os.path.join(sim_dir, f"{profile}-milestones.csv")):
            kind, number, minute = r.get("milestone", r.get("kind")), r.get("number"), r.get("minute")
            if kind == "unlock" and number != "1":
                times[f"slot {number} opened"] = float(minute)
            elif kind == "slot_finished":
                times[f"ANIMAL COMPLETED : {number}Order"] = float(minute)
        if times:
            out[profile] = times
    return out


def main():
    report = sys.argv[1]
    sim = sim_milestones(sys.argv[2]) if len(sys.argv) > 2 else {}

    funnel = rows(os.path.join(report, "funnel.csv"))
    if funnel:
        fig, ax = plt.subplots(figsize=(8, 4))
        ax.barh([r["step"] for r in funnel][::-1], [int(r["installs"]) for r in funnel][::-1], color="#4c72b0")
        ax.set_xlabel("installs")
        ax.set_title("First steps: installs that reached each")
        fig.tight_layout()
        fig.savefig(os.path.join(report, "funnel.png"), dpi=110)

    milestones = rows(os.path.join(report, "milestones.csv"))
    if milestones:
        names = [r["milestone"] for r in milestones]
        fig, ax = plt.subplots(figsize=(9, 0.55 * len(names) + 1.5))
        y = range(len(names))
        med = [float(r["median_minutes"]) / 60 for r in milestones]
        lo = [med[i] - float(r["p25_minutes"]) / 60 for i, r in enumerate(milestones)]
        hi = [float(r["p75_minutes"]) / 60 - med[i] for i, r in enumerate(milestones)]
        ax.errorbar(med, y, xerr=[lo, hi], fmt="o", color="black", label="players' median (quartiles)")
        markers = {"idle": "s", "tapper": "^", "engaged": "D"}
        # Each profile a little above or below its row, so that none hides under the players' median.
        offsets = {"idle": -0.3, "tapper": 0.17, "engaged": 0.34}
        for profile, times in sim.items():
            pts = [(times[n] / 60, i + offsets[profile]) for i, n in enumerate(names) if n in times]
            if pts:
                ax.scatter([p[0] for p in pts], [p[1] for p in pts], marker=markers[profile], label=f"simulator: {profile}")
        ax.set_yticks(list(y))
        ax.set_yticklabels(names)
        ax.set_xscale("log")
        ax.set_xlabel("hours since the first event (log scale)")
        ax.set_title("Time to each slot and animal")
        # Under the plot, where it covers no marker.
        ax.legend(loc="upper center", bbox_to_anchor=(0.5, -0.6 / (0.55 * len(names) + 1.5)), ncol=4, fontsize=8)
        fig.tight_layout()
        fig.savefig(os.path.join(report, "milestones.png"), dpi=110, bbox_inches="tight")

    retention = rows(os.path.join(report, "retention.csv"))
    claims = rows(os.path.join(report, "claims.csv"))
    if retention or claims:
        fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4))
        a.bar([f"day {r['day']}" for r in retention], [float(r["rate"]) for r in retention], color="#55a868")
        a.set_ylim(0, 1)
        a.set_title("Retention (share of installs playing that day)")
        per_session = [float(r["per_session"]) for r in claims][::-1]
        b.barh([r["claim"] for r in claims][::-1], per_session, color="#c44e52")
        # Claims per session run from a few thousandths to hundreds: a log scale, each bar labelled.
        if per_session and min(per_session) > 0:
            b.set_xscale("log")
            b.set_xlim(min(per_session) / 2, max(per_session) * 8)
        for i, v in enumerate(per_session):
            b.text(v, i, f" {v:g}", va="center", fontsize=8)
        b.set_title("Bonus claims and boosts per session" + (" (log scale)" if per_session else ""))
        fig.tight_layout()
        fig.savefig(os.path.join(report, "retention_claims.png"), dpi=110)
    print(f"report: plots in {report}")


if __name__ == "__main__":
    main()
