#!/usr/bin/env bash
# Contact sheets of the game's animals, drawn by the game itself:
#   docs/screenshots/species.png   the 16 species (their whole drawings, painted from their sprite recipes
#                                  by the window's own rasteriser, librsvg)
#   docs/screenshots/hybrids.png   the eight lab animals at 0 %, 50 % and 100 % of their parts, as the
#                                  laboratory draws them (a row per slot, a column per progress)
# Usage: scripts/contact_sheet.sh [OUT_DIR]   (needs build/hybridlab and build/contact_sheet; runs the window
# under Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "${KEEP:-}" ] && trap - EXIT && echo "work: $work"
mkdir -p "$out"

# The lab animals: every slot placed, each shown in turn at three progresses, a screenshot each.
python3 - "$work" <<'EOF'
import json, re, sys
work = sys.argv[1]
# Slots 1, 3 and 6 take seven-part animals, 2, 5 and 7 six-part ones, 4 the flamingo and 8 the horse.
slots = ["CatContainer", "DogContainer", "TigerContainer", "FlamingoContainer", "TurtleContainer", "PandaContainer",
         "FrogContainer", "HorseContainer"]
def load(path):
    return json.loads(re.sub(r"^\s*//.*$", "", open(path).read(), flags=re.M))
lines = ["pref set Scientist int 1"]
for n, c in enumerate(slots, 1):
    lines += ["pref set %s int %d" % (c, n), "pref set SlotPanel%dunlocked int 1" % n]
lines += ["pref set CharacterFinishedHand int 1", "load 1", "frames 13"]
# The wandering auto-upgrade button passes over the animal: not drawn for the pictures.
button = "/Canvas/Boosts/BoostButtons/AutoUpgrade"
lines += ["set %s%s#Image.enabled false" % (button, part) for part in ("", "/Gauge", "/Flash", "/Icon", "/Backdrop")]
lines += ["set %s/Backdrop/Time#Text.enabled false" % button]
for n, c in enumerate(slots, 1):
    parts = [o["name"] for o in load("content/prefabs/evolution/%s_container.json" % c.replace("Container", "").lower())["children"]]
    need = [row["needToFinish"] for row in load("content/tables/slot%d.json" % n)["PurcData"]]
    tab = "Button" if n == 1 else "Button (%d)" % (n - 1)
    # The completion prize and the offer to finish at once would cover the animal: not for a picture.
    lines += ["call /Canvas/CharacterButtons/%s#ChangeCharacterPanel.ChangePanel" % tab,
              "set /Canvas/Characters/SlotPanel%d/Holder#CheckAllAnimalObjectIsFinish.enabled false" % n, "frames 5"]
    for p in (0, 50, 100):
        for part, k in zip(parts, need):
            lines.append("set /Canvas/Characters/SlotPanel%d/Holder/%s/%s#ProductClass.owned %d" % (n, c, part, round(k * p / 100)))
        lines += ["wait 1.2", "call /Canvas/CompleteOfferPanel/Window/AdCompleteButton#FinishAnimal.ClosePanel", "wait 0.5",
                  "screenshot %s/lab-%d-%03d.png" % (work, n, p)]
lines.append("quit")
open(work + "/sheet.script", "w").write("\n".join(lines) + "\n")
EOF
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
  build/hybridlab --data "$work/data" --window 1080x1920 --script "$work/sheet.script" > "$work/answers.txt"
if grep -q '^error' "$work/answers.txt"; then grep '^error' "$work/answers.txt" >&2; exit 1; fi

# The animal stands in the middle of the lab: a box around it from each screenshot, tiled.
shots=()
for n in 1 2 3 4 5 6 7 8; do for p in 000 050 100; do shots+=("$work/lab-$n-$p.png"); done; done
build/contact_sheet tile "$out/hybrids.png" 3 340 485 400 355 "${shots[@]}"

# The species: each whole drawing painted from its sprite recipe by the window's rasteriser.
build/contact_sheet species "$out/species.png" content
echo "contact sheets: $out/species.png $out/hybrids.png"
