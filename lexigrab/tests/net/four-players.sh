#!/usr/bin/env bash
# A by-hand check of network play, scripted so that anyone can run it again:
# a lexigrab-lobby and four lexigrab players on one virtual display, driven
# through their real windows with xdotool.
#
#   Hanna hosts (Team 1), Gus joins Team 1, Ida joins Team 2, Sam watches.
#   Lobby chat, hosting and joining, team choice and team-dialog chat, Launch,
#   public and team chat (F2, F3), claims by both teams, pause and unpause
#   from clients, a spectator leaving and rejoining the running game on
#   Team 2, and the host's disconnect sending everybody back to the welcome
#   dialog.
#
# Not part of the test suite. Needs Xvfb, xdotool, strace (the host runs under
# it so that the script can read the table letters the host broadcasts) and
# ImageMagick's import. Ports 4202 and 4302 must be free.
#
#   lexigrab/tests/net/four-players.sh [build dir] [output dir]
#
# The build dir defaults to build/release (its stage/bin holds lexigrab and
# lexigrab-lobby); screenshots, logs and the host's trace go to the output dir
# (default: a new temporary directory). It ends with a summary of the checks.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/release}
out=${2:-$(mktemp -d /tmp/four-players.XXXXXX)}
bin=$build/stage/bin
dict=$build/stage/share/lexigrab/dictionary.txt
for tool in Xvfb xdotool strace import python3; do
  command -v "$tool" >/dev/null || { echo "four-players: $tool is needed" >&2; exit 2; }
done
[ -x "$bin/lexigrab" ] && [ -x "$bin/lexigrab-lobby" ] && [ -f "$dict" ] || {
  echo "four-players: build lexigrab, lexigrab-lobby and lexigrab_wordlists in $build first" >&2; exit 2; }
mkdir -p "$out"
echo "four-players: output in $out"

# ---------------------------------------------------------------- set-up
display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 2560x1600x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
pids=("$xvfb")
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
sleep 1

"$bin/lexigrab-lobby" >"$out/lobby.log" 2>&1 &
pids+=($!)
sleep 0.5
grep -q "listening on" "$out/lobby.log" || { echo "four-players: the lobby did not start" >&2; cat "$out/lobby.log"; exit 1; }

players=(Hanna Gus Ida Sam)
declare -A pid origin_x origin_y
origin_x=([Hanna]=0 [Gus]=1280 [Ida]=0 [Sam]=1280)
origin_y=([Hanna]=0 [Gus]=0 [Ida]=800 [Sam]=800)

start_player() {
  local name=$1 home=$out/home-$1
  mkdir -p "$home/.config/Lexigrab"
  # The name is what the others see; turns every 4 seconds; no computer.
  printf '[Software]\nLexigrab\\Name=%s\nLexigrab\\Turn%%20Speed=4000\nLexigrab\\Cpu%%20Level=None\n' \
    "$name" >"$home/.config/Lexigrab/Lexigrab.conf"
  if [ "$name" = Hanna ]; then
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
      strace -f -qq -e trace=write,sendto -e signal=none -s 600 -o "$out/host.trace" \
      "$bin/lexigrab" >"$out/$name.log" 2>&1 &
  else
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
      "$bin/lexigrab" >"$out/$name.log" 2>&1 &
  fi
  pids+=($!)
  pid[$name]=$!
}

# The window of a player whose title matches a pattern (the host runs under
# strace, so its windows belong to strace's child).
window() {
  local name=$1 pattern=$2 p=${pid[$1]} tries=0 w=""
  [ "$name" = Hanna ] && p=$(pgrep -P "${pid[Hanna]}" -x lexigrab || echo "${pid[Hanna]}")
  while [ -z "$w" ] && [ $tries -lt 50 ]; do
    w=$(xdotool search --all --onlyvisible --pid "$p" --name "$pattern" 2>/dev/null | tail -1 || true)
    [ -n "$w" ] || { sleep 0.2; tries=$((tries + 1)); }
  done
  [ -n "$w" ] || { echo "four-players: no window '$pattern' for $name" >&2; return 1; }
  echo "$w"
}
main_window() { window "$1" '^Lexigrab$'; }
click() { local w; w=$(window "$1" "$2"); xdotool windowraise "$w" mousemove --window "$w" "$3" "$4" click 1; sleep 0.6; }
double_click() { local w; w=$(window "$1" "$2"); xdotool windowraise "$w" mousemove --window "$w" "$3" "$4" click --repeat 2 --delay 80 1; sleep 0.6; }
keys() { local w; w=$(window "$1" "$2"); xdotool windowraise "$w" windowfocus --sync "$w" key "${@:3}"; sleep 0.4; }
type_in() { local w; w=$(window "$1" "$2"); xdotool windowraise "$w" windowfocus --sync "$w" type --delay 15 "$3"; sleep 0.2; }
shot() { import -window root -crop "1280x800+${origin_x[$1]}+${origin_y[$1]}" +repage "$out/$2.png"; }
overview() { import -window root -resize 50% "$out/$1.png"; }
# Answers every open message box of a player (they are the small "Lexigrab" windows).
ok_boxes() {
  local name w p
  for name in "$@"; do
    p=${pid[$name]}
    [ "$name" = Hanna ] && p=$(pgrep -P "${pid[Hanna]}" -x lexigrab || echo "${pid[Hanna]}")
    for w in $(xdotool search --all --onlyvisible --pid "$p" --name '^Lexigrab$' 2>/dev/null || true); do
      [ "$(xdotool getwindowgeometry "$w" | awk '/Geometry/ {print $2}')" = 1280x800 ] && continue
      xdotool windowfocus --sync "$w" key Return
    done
  done
  sleep 0.3
}

checks=()
check() { if eval "$2"; then checks+=("ok    $1"); else checks+=("FAIL  $1"); fi; }
lobby_log_has() { grep -q "$1" "$out/lobby.log"; }
# How many times the host put this text on the wire (several messages may share one write).
host_sent() { grep -o -- "$1" "$out/host.trace" 2>/dev/null | wc -l; }

for name in "${players[@]}"; do
  start_player "$name"
  sleep 1.5
  m=$(main_window "$name")
  xdotool windowsize "$m" 1280 800 windowmove "$m" "${origin_x[$name]}" "${origin_y[$name]}"
  w=$(window "$name" 'Version 3.22')
  xdotool windowmove "$w" $((origin_x[$name] + 420)) $((origin_y[$name] + 190)) windowraise "$w"
done
sleep 1

# ---------------------------------------------------------------- lobby
for name in "${players[@]}"; do keys "$name" 'Version 3.22' alt+m; done
sleep 2.5
check "four players registered with the lobby" "[ \$(grep -c registered '$out/lobby.log') -eq 4 ]"
type_in Hanna 'Lexigrab Server' "Hi all, who is up for a team game?"; keys Hanna 'Lexigrab Server' Return
type_in Gus 'Lexigrab Server' "Count me in!"; keys Gus 'Lexigrab Server' Return
sleep 0.5
check "lobby chat relayed" "lobby_log_has 'chat Gus: Count me in!'"
# Start a New Game: alt+n.
keys Hanna 'Lexigrab Server' alt+n
sleep 2
check "Hanna hosts a game" "lobby_log_has 'Hanna) hosts a game'"
shot Gus lobby
# Join: double-click the first (only) game in the games list.
for name in Gus Ida Sam; do
  double_click "$name" 'Lexigrab Server' 70 116
  sleep 2.5
done
check "three players join Hanna's game" "[ \$(grep -c 'joins the game of Hanna' '$out/lobby.log') -eq 3 ]"

# ---------------------------------------------------------------- teams
sleep 1
choose_team() { # the radio buttons' mnemonics: Alt+1 Team 1, Alt+2 Team 2, Alt+S Spectator
  case $2 in "Team 1") keys "$1" 'Team Selection' alt+1 ;; "Team 2") keys "$1" 'Team Selection' alt+2 ;; *) keys "$1" 'Team Selection' alt+s ;; esac; }
for pair in "Hanna:Team 1" "Gus:Team 1" "Ida:Team 2"; do choose_team "${pair%%:*}" "${pair#*:}"; done
click Ida 'Team Selection' 280 506   # the chat line
type_in Ida 'Team Selection' "Ida here, Team 2 is ready"; keys Ida 'Team Selection' Return
click Sam 'Team Selection' 280 506
type_in Sam 'Team Selection' "I will just watch"; keys Sam 'Team Selection' Return
sleep 1
shot Hanna teams
shot Sam teams-client
check "team choices reached the host's list" "[ \$(host_sent 'Gus|Beginner|Team 1') -gt 0 ] && [ \$(host_sent 'Ida|Beginner|Team 2') -gt 0 ]"
check "team-dialog chat relayed" "[ \$(host_sent '<SAIda: Ida here') -gt 0 ]"
keys Hanna 'Team Selection' alt+l
sleep 2
check "launch: <Z4 sent to the three clients" "[ \$(host_sent '<Z4') -ge 3 ]"

# ---------------------------------------------------------------- chat
keys Gus '^Lexigrab$' F2; type_in Gus 'Send Message to All' "Good luck everybody!"; keys Gus 'Send Message to All' Return
keys Ida '^Lexigrab$' F3; type_in Ida 'Send Message to Own' "Team 2 plan: long words"; keys Ida 'Send Message to Own' Return
keys Gus '^Lexigrab$' F3; type_in Gus 'Send Message to Own' "Hanna, take the long ones"; keys Gus 'Send Message to Own' Return
keys Hanna '^Lexigrab$' F3; type_in Hanna 'Send Message to Own' "OK Gus"; keys Hanna 'Send Message to Own' Return
sleep 0.5
check "public chat relayed to all" "[ \$(host_sent '<M0Gus: Good luck everybody!') -ge 3 ]"
check "team chat of Team 1 stays in Team 1" "[ \$(host_sent '<M1Gus: Hanna, take the long ones') -eq 1 ] && [ \$(host_sent '<M1Hanna: OK Gus') -eq 1 ]"

# ---------------------------------------------------------------- claims
# The table as the host last broadcast it, and a word that can be made of it.
table() { grep -o '<00[A-Z]*' "$out/host.trace" | tail -1 | cut -c4-; }
word_for() {
  python3 - "$dict" "$(table)" "$1" <<'EOF'
import collections, sys
words, table, avoid = open(sys.argv[1]).read().split(), sys.argv[2], set(sys.argv[3].split(','))
have = collections.Counter(table)
ok = [w for w in words if 4 <= len(w) <= 7 and w not in avoid
      and not w.endswith(('S', 'ED', 'ING', 'ER', 'LY', 'EST'))
      and not collections.Counter(w) - have]
print(max(ok, key=len) if ok else '')
EOF
}
claimed=""
claim_by() { # player: waits for a word on the table, types it, checks the broadcast
  local name=$1 word="" tries=0 m
  while [ -z "$word" ] && [ $tries -lt 30 ]; do
    word=$(word_for "$claimed"); [ -n "$word" ] || { sleep 2; tries=$((tries + 1)); }
  done
  [ -n "$word" ] || { checks+=("FAIL  $name found no word on the table"); return; }
  m=$(main_window "$name")
  xdotool windowraise "$m" mousemove --window "$m" 260 558 click 1 type --delay 15 "$(echo "$word" | tr A-Z a-z)"
  xdotool key Return
  sleep 1.5
  ok_boxes "$name"
  claimed="$claimed,$word"
  check "$name's claim of $word accepted and broadcast (<06$word)" "[ \$(host_sent '<06$word') -ge 1 ]"
}
claim_by Gus
claim_by Ida
claim_by Hanna
sleep 0.5
shot Hanna network-game-host
shot Gus network-game
shot Sam network-game-onlooker
overview overview-game

# ---------------------------------------------------------------- pause
click Gus '^Lexigrab$' 830 558   # Pause Game on a client
sleep 1.5
overview overview-paused
check "pause from a client: the host sent <71" "[ \$(host_sent '<71') -ge 3 ]"
ok_boxes Gus Ida Sam
click Ida '^Lexigrab$' 830 558   # Unpause Game on another client
sleep 1.5
check "unpause from a client: the host sent <72" "[ \$(host_sent '<72') -ge 3 ]"
ok_boxes Gus Ida Sam

# ---------------------------------------------------------------- a spectator leaves and rejoins
keys Sam '^Lexigrab$' ctrl+d; keys Sam 'Disconnect' alt+y
sleep 1.5
keys Sam 'Version 3.22' alt+m
sleep 2.5
double_click Sam 'Lexigrab Server' 70 116
sleep 2.5
choose_team Sam "Team 2"
sleep 2
shot Sam network-game-late-joiner
check "Sam rejoined the running game on Team 2" "[ \$(host_sent 'Sam|Beginner|Team 2') -gt 0 ]"
claim_by Sam

# ---------------------------------------------------------------- the host leaves
keys Hanna '^Lexigrab$' ctrl+d; keys Hanna 'Disconnect' alt+y
sleep 2
overview overview-host-left
check "host's disconnect: <6 to every client" "[ \$(host_sent '<6') -ge 3 ]"
for name in Gus Ida Sam; do
  ok_boxes "$name"
  check "$name is back at the welcome dialog" "window $name 'Version 3.22' >/dev/null"
done
check "Hanna is back at the welcome dialog" "window Hanna 'Version 3.22' >/dev/null"
overview overview-end

echo
printf '%s\n' "${checks[@]}"
echo "screenshots and logs: $out"
! printf '%s\n' "${checks[@]}" | grep -q '^FAIL'
