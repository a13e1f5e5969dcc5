#!/usr/bin/env bash
# The laboratory as a returning player sees it, at a phone's 390 x 844 and the desktop's 540 x 960, in
# English and Turkish: with every boost running and tap numbers rising, and with each panel open
# (docs/screenshots/screen-WxH-LANGUAGE-NAME.png); and the laboratory at every phone size and a tablet's
# (phone-WxH-laboratory.png, tablet-768x1024-laboratory.png) with, at 390 x 844, the triple-income
# offer arrived, the daily calendar and the settings. Each screen is one window run on a fresh data
# folder with a fixed seed; the language is the settings list's choice.
# Usage: scripts/screens.sh [OUT_DIR]   (needs build/hybridlab; runs the window under Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A player back in the laboratory: the first box done, a few parts bought, DNA and diamonds to spend.
base() {
  cat <<'SCRIPT'
pref set Scientist int 1
pref set CatContainer int 1
pref set SlotPanel1unlocked int 1
pref set CatContainerHead int 12
pref set CatContainerWhiskers int 8
pref set Money float 250000
pref set Diamond int 40
load 1
wait 2
SCRIPT
}

# Each screen: its name, then the commands that bring it about.
screen() {
  case "$1" in
    running) printf '%s\n' "call @Tapx3.SetMultipiliertox3WithFloat 60" "call @AutoTap.SetTaptoPerSecondWithFloat 60" \
      "call @Multipilier.SetMultipilerToX3WithWheels 120" "call @ProfessorTube.SetEvolvePurchaseToHalf" "wait 1" \
      "click /Canvas/Taps/TapButton" "frames 4" "click /Canvas/Taps/TapButton" "frames 10" ;;
    settings) printf '%s\n' "click /Canvas/Settings/SettingsButton" "wait 0.6" ;;
    technology) printf '%s\n' "click /Canvas/RoomButtons/TechnologyButton" "wait 0.6" ;;
    wheel) printf '%s\n' "wait 30" "click /Canvas/Rewards/Hud/LeftPanel/LuckyWheelButton" "wait 0.6" ;;
    instant-dna) printf '%s\n' "click /Canvas/Rewards/Hud/InstantDnaButton" "wait 0.6" ;;
    offline-upgrades) printf '%s\n' "click /Canvas/Economy/OfflineUpgradesButton" "wait 0.6" ;;
    tap-power) printf '%s\n' "click /Canvas/Taps/TapUpgrade/OpenButton" "wait 0.6" ;;
    daily) printf '%s\n' "call @DailyIncoming.OpenDailyPanel" "wait 0.6" ;;
    boost-offer) printf '%s\n' "call @Tapx3.OpenPanel" "wait 0.6" ;;
    laboratory) printf '%s\n' "frames 2" ;;
    triple-income-offer) printf '%s\n' "wait 65" ;;
    free-claim-waits) printf '%s\n' "wait 301" ;;
  esac
}

# One window run: SIZE LANGUAGE SCREEN FILE.
status=0
play() {
  {
    base
    [ "$2" = tr ] && printf '%s\n' "call /Canvas/Settings/Panel/LanguageList#Dropdown.SetValue 1" "frames 2"
    screen "$3"
    echo "screenshot $4"
    echo "quit"
  } > "$work/script"
  rm -rf "$work/data"
  local answers
  if ! answers=$(SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
      build/hybridlab --data "$work/data" --seed 7 --window "$1" --script "$work/script" 2>&1); then
    echo "$4: the window failed" >&2; status=1
  elif grep -q '^error' <<<"$answers"; then
    echo "$4:" >&2; grep '^error' <<<"$answers" >&2; status=1
  fi
}

for size in 390x844 540x960; do
  for language in en tr; do
    for name in running settings technology wheel instant-dna offline-upgrades tap-power daily boost-offer; do
      play "$size" "$language" "$name" "$out/screen-$size-$language-$name.png"
    done
  done
done
for size in 390x844 360x780 412x915; do play "$size" en laboratory "$out/phone-$size-laboratory.png"; done
play 768x1024 en laboratory "$out/tablet-768x1024-laboratory.png"
play 390x844 en triple-income-offer "$out/phone-390x844-triple-income-offer.png"
play 390x844 en daily "$out/phone-390x844-daily-rewards.png"
play 390x844 en free-claim-waits "$out/phone-390x844-free-claim-waits.png"
play 390x844 en settings "$out/phone-390x844-settings.png"
exit $status
