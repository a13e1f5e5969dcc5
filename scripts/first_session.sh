#!/usr/bin/env bash
# The first three minutes of a new player, as screenshots of the window at a phone's 390 x 844 and at
# the desktop's 540 x 960, one after another (docs/screenshots/first-session-WxH-NN-NAME.png):
#   01 the start scene                  08 the tutorial over: LEVEL UP! with its hand and caption
#   02 the scientist's introduction     09 the level-up gain panel, after LEVEL UP! is pressed
#   03 the first box                    10 the wheel's button, 30 s into the laboratory
#   04 the first goal: buy a part       11 the triple-income offer, arrived 60 s in
#   05 the tap step, 2 s after          12 the boost cycle's first button, 75 s in
#   06 the instant DNA step, 3 s after  13 three minutes in, a few parts and taps later
#   07 the instant DNA offer open
# The player follows each hint as it comes, with the window's own clicks; the game's seed is fixed.
# Usage: scripts/first_session.sh [OUT_DIR]   (needs build/hybridlab; runs the window under Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "${KEEP:-}" ] && trap - EXIT && echo "work: $work"
mkdir -p "$out"

for size in 390x844 540x960; do
  shot() { echo "screenshot $out/first-session-$size-$1.png"; }
  buy=/Canvas/Characters/SlotPanel1/Holder/0/0/BuyButton
  {
    echo "frames 3"; shot 01-start
    echo "wait 2"; echo "frames 2"; shot 02-scientist
    # The introduction goes on at a press anywhere: two in the middle of the screen.
    middle="$(( ${size%x*} / 2 )) $(( ${size#*x} / 2 ))"
    for _ in 1 2; do echo "mouse down $middle"; echo "frames 1"; echo "mouse up $middle"; echo "frames 2"; done
    shot 03-first-box
    echo "click @BoxSelector/SelectButton"; echo "wait 4.6"; echo "click @BoxSelector/SelectButton"; echo "wait 5.6"
    echo "frames 2"; shot 04-buy-step
    # The laboratory has run about 6 s; each step follows its hint.
    for _ in 1 2 3; do echo "click $buy"; echo "frames 10"; done
    echo "wait 2.2"; shot 05-tap-step
    for _ in 1 2 3; do echo "click /Canvas/Taps/TapButton"; echo "frames 10"; done
    echo "wait 3.2"; shot 06-instant-dna-step
    echo "click /Canvas/Rewards/Hud/InstantDnaButton"; echo "wait 0.6"; shot 07-instant-dna-offer
    echo "click /Canvas/Rewards/InstantDnaPanel/Window/Offer1/ClaimButton"; echo "wait 1.5"; shot 08-level-up
    echo "click /Canvas/Economy/LevelUpButton"; echo "wait 0.6"; shot 09-level-gain
    echo "click /Popups/LevelPanels/LevelUpGainPanel/Window/ClaimButton"
    # The laboratory's clocks started with it, after the first box (about 9 s ago): the wheel's button
    # comes at 30 s, the triple income sets off at 60 s and flies 3 s, the boost cycle's first button
    # comes at 75 s.
    echo "wait 21.5"; shot 10-wheel-button
    echo "wait 32.5"; shot 11-triple-income-offer
    echo "wait 12.5"; shot 12-boost-cycle
    # The rest of the three minutes: a tap now and then and the parts the DNA pays for.
    for _ in $(seq 1 10); do
      echo "wait 10"; echo "click /Canvas/Taps/TapButton"
      for part in 0 1 2; do echo "click /Canvas/Characters/SlotPanel1/Holder/0/$part/BuyButton"; done
    done
    echo "wait 3"; shot 13-three-minutes
    echo "quit"
  } > "$work/script-$size.txt"
  rm -rf "$work/data"
  env SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" build/hybridlab --data "$work/data" --seed 7 \
      --window "$size" --script "$work/script-$size.txt" > "$work/answers-$size.txt"
  # Every command answers ok, or the player did not do what the screenshots say.
  if grep -v '^ok' "$work/answers-$size.txt"; then
    echo "first_session.sh: a command of the $size script failed (above)" >&2
    exit 1
  fi
done
ls "$out"/first-session-*.png
