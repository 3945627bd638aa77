#!/usr/bin/env bash
# Checks the Windows programs that ./dev windows built: what they are and import, the
# icon, the 32-bit build's float arithmetic, the 64-bit composer's drops and pane under
# wine64, and each composer with its brivola-syn.exe driven through the end-to-end
# scenario on a virtual display, the 32-bit ones under Wine's 32-bit part beside the
# rest. Ends with "N passed, M failed".
set -uo pipefail
cd "$(dirname "$0")/../.."
program=brivola-composer.exe
passed=0 failed=0
# check DESCRIPTION COMMAND...
check() { if "${@:2}"; then echo "PASS: $1" && passed=$((passed + 1)); else echo "FAIL: $1" && failed=$((failed + 1)); fi; }

# The DLLs a file imports, in lower case.
imports() { "$1" -p "$2" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u; }
# A GUI program of the bitness, importing the three services directly, and otherwise
# only what Windows ships and the sound libraries beside it, which in turn import only
# what Windows ships and each other.
executable() {
  local exe=build-win$1/$program objdump=$2 headers beside system dll
  headers=$("$objdump" -f -p "$exe") || return 1
  grep -q "file format $3\$" <<<"$headers" && grep -Eq 'Subsystem.*\(Windows GUI\)' <<<"$headers" || return 1
  beside=$(cd "build-win$1" && ls *.dll | tr '[:upper:]' '[:lower:]') || return 1
  system='(user32|gdi32|comdlg32|comctl32|dsound|kernel32|msvcrt|advapi32|shell32|shlwapi|ole32|ws2_32)\.dll'
  [ "$(imports "$objdump" "$exe" | grep -cxE 'user32.dll|comdlg32.dll|dsound.dll')" -eq 3 ] || return 1
  for dll in "$exe" "build-win$1"/*.dll; do
    [ -z "$(imports "$objdump" "$dll" | grep -Evx "$system" | grep -Fvx "$beside")" ] || return 1
  done
  return 0
}

# Both programs start with the manifest: resource 1 of type 24 holds its very bytes.
manifest() {
  local resources
  resources=$(x86_64-w64-mingw32-windres -i "build-win$1/$program" -O rc) || return 1
  grep -q '^1 24 /\* RT_MANIFEST \*/' <<<"$resources" &&
    [[ "$(od -An -v -tx1 "build-win$1/$program" | tr -d ' \n')" == *"$(od -An -v -tx1 src/resources/composer.manifest | tr -d ' \n')"* ]]
}

# Icon group 105 holds composer.ico's one 32 x 32, 16-colour image.
icon() {
  local resources
  resources=$(x86_64-w64-mingw32-windres -i "build-win$1/$program" -O rc) || return 1
  grep -A5 '^105 14 /\* RT_GROUP_ICON \*/' <<<"$resources" | grep -Fq '"\040\040\020\000", 1, 4,' &&
    [[ "$(od -An -v -tx1 "build-win$1/$program" | tr -d ' \n')" == *"$(od -An -v -tx1 -j 22 src/resources/composer.ico | tr -d ' \n')"* ]]
}

# The 32-bit wave generators round every float step to float: SSE arithmetic, no x87.
generators_use_sse() {
  local code
  code=$(i686-w64-mingw32-objdump -d --no-show-raw-insn build-win32/libsynth_core.a |
    awk '/^[0-9a-f]+ <__Z1[0-9]Generate/ { inside = 1 } inside && /^$/ { inside = 0 } inside')
  grep -Eq '\s(subss|addss|mulss)\s' <<<"$code" && ! grep -Eq '^\s+[0-9a-f]+:\s+f[a-z0-9]*(\s|$)' <<<"$code"
}

# Wine's loader for programs of the bitness: Debian's wine (from wine32) or wine64.
loader() { [ "$1" = 32 ] && echo /usr/lib/wine/wine || echo /usr/lib/wine/wine64; }

# Every run starts from a copy of one new Wine prefix, made at the start without Mono,
# Gecko or menu entries and set up to the end, as it was made.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
made_prefix=$PWD/build-win64/new-wineprefix
copy_prefix() { rm -rf "build-win$1/wineprefix" && cp -a "$made_prefix" "build-win$1/wineprefix"; }

# The program of the bitness on a display of its own; Wine's errors go to the program's
# output. After the composer, the scenario runs brivola-syn.exe and holds the bank open
# with a small program made here. Stopped after ten minutes, it says in which step and
# command it waited.
scenario_under_wine() {
  local -x WINEPREFIX=$PWD/build-win$1/wineprefix WINEDEBUG=fixme-all
  local wine result compiler=x86_64-w64-mingw32-g++
  wine=$(loader "$1") && [ "$1" = 64 ] || compiler=i686-w64-mingw32-g++
  "$compiler" -municode -static -o "build-win$1/holder.exe" tests/windows/holder.cpp && copy_prefix "$1" &&
    E2E_WINDOWS_PATHS=1 E2E_START_POLLS=1200 E2E_BRIVOLA_SYN=$PWD/build/brivola-syn \
      E2E_WINDOWS_SYN="build-win$1/brivola-syn.exe" E2E_HOLDER="build-win$1/holder.exe" \
      tests/e2e/run_under_xvfb.sh timeout 600 tests/e2e/scenario.sh "$wine" "build-win$1/$program"
  result=$?
  end_wine
  return $result
}

# Ends the prefix's programs and waits until its server is gone: a server still stopping
# fails the next start in the same folder.
end_wine() { timeout 30 wineserver -k 2>/dev/null; timeout 30 wineserver -w 2>/dev/null; }

# wineboot makes the prefix; its services go on after it returns, until wineserver is idle.
new_prefix() {
  local output
  rm -rf "$made_prefix"
  output=$(WINEPREFIX=$made_prefix timeout 300 tests/e2e/run_under_xvfb.sh bash -c \
    '"$1" wineboot --init && timeout 120 wineserver --wait' _ "$(loader 64)" 2>&1) && return 0
  echo "not ok - a new Wine prefix: wineboot or wineserver --wait failed (exit status $?)"
  sed 's/^/  wine: /' <<<"$output"
  return 1
}

check "32-bit program: PE32 GUI, system DLLs and the sound libraries beside it only" executable 32 i686-w64-mingw32-objdump pei-i386
check "64-bit program: PE32+ GUI, system DLLs and the sound libraries beside it only" executable 64 x86_64-w64-mingw32-objdump pei-x86-64
check "both hold icon group 105" eval "icon 32 && icon 64"
check "both hold the manifest" eval "manifest 32 && manifest 64"
check "32-bit wave generators use SSE float arithmetic" generators_use_sse
# Two files dropped through XDND, as a file manager drops them, on the middle of row 2
# (Pulse Wave #3, rows counted from 0). Wine's stub of SetHwndPropStr prints what a
# screen reader would get: every control's name (PROPID_ACC_NAME), then each label's
# description as it changes, the last two being the dropped files on rows 2 and 3.
drop_under_wine() {
  local -x WINEPREFIX=$PWD/build-win64/wineprefix WINEDEBUG=fixme+oleacc
  local wine work row names=() described=() acc_name=608d3df8-8128-4aa7-a428-f55e49267291
  wine=$(loader 64)
  work=$(mktemp -d "${TMPDIR:-/tmp}/brivola drop.XXXXXX") && touch "$work/a b.pcm" "$work/c d.pcm"
  tests/e2e/run_under_xvfb.sh timeout 120 bash -c '"$1" "$2" >"$3/log" 2>&1 & for i in {1..300}; do
      w=$(xdotool search --onlyvisible --name "^Brivola Synthesis Composer\$") && break || sleep 0.2; done
    read -r width height < <(xwininfo -id "$w" | awk "/Width:|Height:/ { printf \"%s \", \$NF }")
    tests/e2e/xdnd_drop.py "$w" $((97 * width / 202)) $((45 * height / 127)) "$3/a b.pcm" "$3/c d.pcm" &&
      for i in {1..50}; do [ "$(grep -c "L\"Z:" "$3/log")" -ge 2 ] && break || sleep 0.1; done' _ "$wine" "build-win64/$program" "$work"
  end_wine
  for row in "Pulse Wave #"{1..4} "Triangle Wave" "Noise Wave #"{1,2}; do
    names+=("Play the built-in $row" "Play the sample of $row" "Choose the sample of $row" "Sample file of $row")
    described+=("Sample file of $row: No sample file")
  done
  local win=Z:${work//\//\\\\}  # as Wine prints it, backslashes doubled
  described+=("Sample file of Pulse Wave #3: $win\\\\a b.pcm" "Sample file of Pulse Wave #4: $win\\\\c d.pcm")
  sed -n 's/.*SetHwndPropStr (\([0-9A-F]*\) 4294967292 0 {\([0-9a-f-]*\)} L"\(.*\)")$/\1\t\2\t\3/p' "$work/log" >"$work/said"
  diff <(printf '%s\n' "${names[@]}" | sort) <(awk -F'\t' -v n=$acc_name '$2 == n { print $3 }' "$work/said" | sort) &&
    diff <(printf '%s\n' "${described[@]}") <(awk -F'\t' -v n=$acc_name '$2 == n { of[$1] = $3; next } { print of[$1] ": " $3 }' "$work/said") &&
    rm -rf "$work" || { echo "  kept for a look: $work"; false; }
}

# Pulse Wave #2's sample chooser, opened on a bank named as the program's argument, in a
# folder of a 20-second take and the bank. Under "All Files", the take is selected in the
# list, whose words reach the pane's description; 12.5 and 15.25 typed into "Keep from"
# and "Keep to" move its part; made 900 x 600 pixels, the chooser's pane shows the part's
# wave the list's height down; chosen, the take is saved as Linux's brivola-syn builds the
# same part.
pane_under_wine() {
  local -x WINEPREFIX=$PWD/build-win64/wineprefix WINEDEBUG=fixme+oleacc
  local wine work words acc_description=4d48dfe4-bd3f-491f-a648-492d6f20c588
  wine=$(loader 64)
  work=$(mktemp -d "${TMPDIR:-/tmp}/brivola pane.XXXXXX") && head -c 9702 /dev/urandom >"$work/raw" &&
    python3 tests/test_tools.py sine "$work/a take.wav" 44100 882000 0.5 &&
    build/brivola-syn build -o "$work/bank.syn" "$work/raw" "$work/raw" "$work/raw" "$work/raw" "$work/raw" "$work/raw" "$work/raw" &&
    build/brivola-syn build -o "$work/expected.syn" --keep 2=12.5-15.25 "$work/"{raw,"a take.wav",raw,raw,raw,raw,raw} || return 1
  tests/e2e/run_under_xvfb.sh timeout 120 bash -c 'work=$3; "$1" "$2" "Z:${3//\//\\}\\bank.syn" >"$3/log" 2>&1 &
    at() {  # at TITLE X Y WIDTH HEIGHT: clicks the point X, Y of a window of that size in dialog units
      for i in {1..300}; do w=$(xdotool search --onlyvisible --name "^$1\$") && break || sleep 0.2; done
      read -r left top width height < <(xwininfo -id "$w" | awk "/Absolute upper-left [XY]:|Width:|Height:/ { printf \"%s \", \$NF }")
      xdotool mousemove $((left + $2 * width / $4)) $((top + $3 * height / $5)) click 1; }
    said() { for i in {1..50}; do grep -q "L\"$1" "$work/log" && return || sleep 0.1; done; }
    at "Brivola Synthesis Composer" 137 35 202 127 && at "Channel Properties" 197 10 217 46 &&
      at "Open Wave..." 1 1 100 100 && xdotool type "Z:${3//\//\\}\\" && xdotool key Return && sleep 1 &&
      xdotool key Tab End shift+Tab shift+Tab Home && said WAV &&  # All Files, then the list and its first file
      xdotool key Tab Tab Tab Tab Tab ctrl+a type 12.5 && xdotool key Tab ctrl+a type 15.25 && xdotool key Tab &&
      said "WAV, 44,100 Hz, mono, 20.00 s Keeps 12.500 s to 15.250 s" &&
      xdotool windowsize "$w" 900 600 && sleep 2 && xwd -id "$w" -silent >"$3/grown.xwd" &&
      xdotool key Return && sleep 1 && xdotool key Return && sleep 1 && xdotool key ctrl+s && sleep 1 &&
      xdotool type "Z:${3//\//\\}\\saved.syn" && xdotool key Return &&
      for i in {1..50}; do [ -s "$3/saved.syn" ] && break || sleep 0.1; done' _ "$wine" "build-win64/$program" "$work"
  end_wine
  for words in "WAV, 44,100 Hz, mono, 20.00 s Keeps 0.000 s to 5.944 s of 20.000 s." \
    "WAV, 44,100 Hz, mono, 20.00 s Keeps 12.500 s to 15.250 s of 20.000 s."; do
    grep -qF "{$acc_description} L\"$words\")" "$work/log" || { echo "  not said: $words"; words=; break; }
  done
  [ -n "$words" ] && [ "$(python3 tests/test_tools.py dark "$work/grown.xwd" 700 300 150 150)" -gt 11250 ] &&
    cmp "$work/saved.syn" "$work/expected.syn" && rm -rf "$work" || { echo "  kept for a look: $work"; false; }
}

new_prefix || { echo "$passed passed, $((failed + 1)) failed" && exit 1; }
# The 32-bit scenario goes on beside the other runs, in a prefix and on displays of its own.
scenario_under_wine 32 >build-win32/scenario.log 2>&1 &
scenario_pid=$!
copy_prefix 64
check "the sample chooser's pane under wine64 describes the take selected, its fields keep the part Linux keeps, and its picture grows with the chooser" pane_under_wine
check "a drop on the 64-bit program under wine64 attaches two rows through WM_DROPFILES, and a screen reader's words reach SetHwndPropStr" drop_under_wine
check "the end-to-end scenario drives the 64-bit composer and brivola-syn.exe under wine64" scenario_under_wine 64
finished() { wait "$scenario_pid"; local status=$?; cat build-win32/scenario.log && return $status; }
check "the end-to-end scenario drives the 32-bit composer and brivola-syn.exe under Wine's 32-bit part" finished
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
