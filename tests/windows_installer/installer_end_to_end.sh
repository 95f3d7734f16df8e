#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Windows setup file silently in a fresh Wine prefix, installs it again and an older version
# over it, checks it refuses old Windows and a running program, uses the program under three regional
# settings with planted DLLs and stand-in browsers around it, then uninstalls and checks nothing is left.
# About three minutes.
#
#   installer_end_to_end.sh SETUP_EXE STAND_IN_BROWSER_EXE DESKTOP_PROBE_EXE DOSE_REFERENCE_EXE ADDRESS APP_ID SHORTCUT_NAME
#
# ADDRESS is the page the credits window's button must open, APP_ID names the
# uninstall key, SHORTCUT_NAME the Start-menu entry. From the environment:
# PLANTED_LIBRARY, a DLL that leaves a marker if loaded; OLDER_SETUP_COMMAND,
# the makensis command (tab-separated) that makes a setup file of an older
# version; SIGNING_CERT, if set, the certificate the programs must be signed
# with. Needs DISPLAY (tests/support/with_xvfb.sh gives one), 64-bit Wine,
# xdotool, ImageMagick, binutils' strings, osslsigncode when signing, and the
# el_GR.UTF-8 locale. Screenshots are left in the current folder.
set -uo pipefail
if [ $# -ne 7 ]; then
  sed -n '6p' "$0"
  exit 2
fi
setup=$(realpath "$1")
browser=$(realpath "$2")
probe_exe=$(realpath "$3")
reference_exe=$(realpath "$4")
address=$5
app_id=$6
shortcut_name=$7

. "$(dirname "$0")/../support/layout.sh"
. "$(dirname "$0")/../support/waits.sh"
welcome_title=$(layout_title WELCOME) || exit 1
calculator_title=$(layout_title CALCULATOR) || exit 1
credits_title=$(layout_title CREDITS) || exit 1
read -r _ _ welcome_width welcome_height <<<"$(layout_rectangle WELCOME_WINDOW)" || exit 1
uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app_id"

fail() {
  echo "FAILED: $*"
  [ -s "${work:-}/wine.log" ] && { echo "--- the last of Wine's messages:"; tail -n 20 "$work/wine.log"; }
  exit 1
}

: "${PLANTED_LIBRARY:?}" "${OLDER_SETUP_COMMAND:?}"
for tool in wine wineboot wineserver winepath xdotool import convert iconv strings; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is not installed"; exit 1; }
done
locale -a 2>/dev/null | grep -qix 'el_GR.utf-\?8' || { echo "FAILED: the el_GR.UTF-8 locale is missing (locale-gen)"; exit 1; }

# Wine takes the user's regional settings from the locale: only LANG chooses it.
unset LANGUAGE LC_ALL $(env | sed -n 's/^\(LC_[A-Z_]*\)=.*/\1/p')
export LANG=el_GR.UTF-8

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No prompts to download Mono or Gecko: the program needs neither. No copies
# of the Start menu in the Linux desktop's menus either; and a home of its
# own, so that nothing Wine does reaches the user's.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
mkdir -p "$HOME"
export STAND_IN_BROWSER_LOG_UNIX=$work/browser.log
cleanup() {
  wineserver -k 2>/dev/null
  # Killed processes of the prefix let go of it before it is removed.
  wineserver -w 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

probe() { wine "$probe_exe" "$@" 2>>"$work/wine.log"; }

# The registry as text: reg export writes UTF-16.
export_key() {  # key file -> UTF-8 .reg text in file; fails if the key is missing
  wine reg export "$1" "$(winepath -w "$2.utf16")" /y >>"$work/wine.log" 2>&1 || return 1
  iconv -f UTF-16 -t UTF-8 "$2.utf16" | tr -d '\r' >"$2"
}
reg_value() {  # .reg file, name -> the value as the file writes it
  sed -n "s/^\"$2\"=//p" "$1"
}

# What the prefix holds, apart from the comings and goings of Windows and
# Wine themselves: temporary files (the uninstaller runs from a copy there,
# which Windows removes when it next starts), the known folder for programs
# installed per user, and Wine's caches and logs.
drive_listing() {
  (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 | sort) |
    grep -v -e '^\./users/[^/]*/\(AppData/Local/\)\?Temp\(/\|$\)' -e '^\./windows/temp\(/\|$\)' \
            -e '^\./users/[^/]*/AppData/Local/Programs$' -e '^\./windows/\(Installer\|logs\)\(/\|$\)' \
            -e '/AppData/Local/Microsoft/Windows/\(INetCache\|History\|Explorer\)'
}
# The keys of HKEY_CURRENT_USER, one a line, apart from Wine's own and the
# container of all programs' uninstall keys, which Windows keeps.
registry_keys() {
  export_key HKCU "$work/hkcu.reg" || return 1
  grep '^\[' "$work/hkcu.reg" | sort |
    grep -v -e '^\[HKEY_CURRENT_USER\\Software\\Wine\\' \
            -e '^\[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\]$'
}

# Wine takes the user's locale from LANG as each Windows process starts, and
# a process whose LANG differs from the last one's rewrites the regional
# settings. Wine's services come and go in the background with the LANG
# their wineserver started with, so mixing two LANGs under one wineserver
# flips the settings under the program at random. So one persistent
# wineserver for each LANG in turn, which starts Wine's services with it.
start_windows() {  # LANG
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  export LANG=$1
  wineserver -p || fail "no wineserver"
  wineboot >>"$work/wine.log" 2>&1 || fail "Windows did not start under LANG=$1"
}

# A fresh Windows for one Greek user.
mkdir -p "$WINEPREFIX"
wineserver -p
started=$(now_ms)
wineboot -i >>"$work/wine.log" 2>&1 || fail "wineboot could not make the prefix"
# Debian's Wine makes a Windows 7 by default; the program is for Windows 10 and later.
wine winecfg /v win10 >>"$work/wine.log" 2>&1 || fail "Wine's Windows version could not be set"
echo "prefix made in $(($(now_ms) - started)) ms"
drive_listing >"$work/files.before"
registry_keys >"$work/keys.before" || fail "reg export HKCU did not work"
start_menu=$(winepath -u "$(wine cmd /c echo '%APPDATA%' 2>>"$work/wine.log" | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")
start_menu=${start_menu%/}
shortcuts_before=$(find "$start_menu" -iname '*.lnk' 2>/dev/null | wc -l)

# 1. A silent install: wine returns when the installer has ended.
wine "$setup" /S >>"$work/wine.log" 2>&1 || fail "the silent install ended with status $?"
export_key "$uninstall_key" "$work/uninstall.reg" || fail "no uninstall key $uninstall_key"
install_dir_windows=$(reg_value "$work/uninstall.reg" InstallLocation | sed 's/^"\(.*\)"$/\1/; s/\\\\/\\/g')
local_app_data=$(wine cmd /c echo '%LOCALAPPDATA%' 2>>"$work/wine.log" | tr -d '\r')
case "$install_dir_windows" in
  "$local_app_data\\Programs\\"*) ;;
  *) fail "installed in \"$install_dir_windows\", not in $local_app_data\\Programs" ;;
esac
install_dir=$(winepath -u "$install_dir_windows" 2>>"$work/wine.log")
install_dir=${install_dir%/}
[ "$(ls "$install_dir" | tr '\n' ' ')" = "dosologia.exe uninstall.exe " ] ||
  fail "the install folder holds: $(ls "$install_dir" | tr '\n' ' ')"
program_windows="$install_dir_windows\\dosologia.exe"
uninstaller_windows="$install_dir_windows\\uninstall.exe"
expect_value() {  # name, value as the .reg file writes it
  local got
  got=$(reg_value "$work/uninstall.reg" "$1")
  [ "$got" = "$2" ] || fail "uninstall key: $1 is $got, expected $2"
}
reg_text() {  # text -> the text quoted and escaped as a .reg file writes it
  printf '"%s"' "$(printf '%s' "$1" | sed 's/\\/\\\\/g; s/"/\\"/g')"
}
expect_value DisplayName "$(reg_text "$shortcut_name")"
expect_value URLInfoAbout "$(reg_text "$address")"
expect_value InstallLocation "$(reg_text "$install_dir_windows")"
expect_value DisplayIcon "$(reg_text "$program_windows,0")"
expect_value UninstallString "$(reg_text "\"$uninstaller_windows\"")"
expect_value QuietUninstallString "$(reg_text "\"$uninstaller_windows\" /S")"
expect_value NoModify dword:00000001
expect_value NoRepair dword:00000001
for name in DisplayVersion Publisher EstimatedSize; do
  [ -n "$(reg_value "$work/uninstall.reg" "$name")" ] || fail "uninstall key: no $name"
done

shortcut="$start_menu/$shortcut_name.lnk"
[ -f "$shortcut" ] || fail "no shortcut $shortcut"
# The shortcut starts the program in its own folder.
probe shortcut "$(winepath -w "$shortcut")" >"$work/shortcut" || fail "the shortcut could not be read"
[ "$(sed -n 1p "$work/shortcut" | tr -d '\r')" = "$program_windows" ] || fail "the shortcut starts $(sed -n 1p "$work/shortcut")"
[ "$(sed -n 2p "$work/shortcut" | tr -d '\r')" = "$install_dir_windows" ] ||
  fail "the shortcut starts in $(sed -n 2p "$work/shortcut"), not in $install_dir_windows"
echo "installed in $install_dir_windows, with its Start-menu shortcut and uninstall key"
cp "$install_dir/dosologia.exe" "$work/installed.exe"

if [ -n "${SIGNING_CERT:-}" ]; then
  # The uninstaller is written by the setup file on the parent's computer: it must come signed too.
  "$(dirname "$0")/signatures_check.sh" "$SIGNING_CERT" "$install_dir/dosologia.exe" "$install_dir/uninstall.exe" ||
    fail "the installed programs are not signed"
fi

# One Start-menu entry and one uninstall entry, however often it is installed.
entries_are_single() {
  local shortcuts keys
  shortcuts=$(find "$start_menu" -iname '*.lnk' | wc -l)
  [ "$shortcuts" = "$((shortcuts_before + 1))" ] || fail "the Start menu holds $shortcuts entries, $shortcuts_before before installing"
  export_key 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' "$work/all-uninstall.reg" ||
    fail "no uninstall keys"
  keys=$(grep -cxF "\"DisplayName\"=\"$shortcut_name\"" "$work/all-uninstall.reg")
  [ "$keys" = 1 ] || fail "$keys uninstall entries name the program"
}
installed_version() {
  export_key "$uninstall_key" "$work/uninstall.reg" || fail "no uninstall key $uninstall_key"
  reg_value "$work/uninstall.reg" DisplayVersion
}
version=$(installed_version)
entries_are_single

# 1a. The same version again, over files of an earlier install: they are replaced.
printf 'an earlier program\n' >"$install_dir/dosologia.exe"
wine "$setup" /S >>"$work/wine.log" 2>&1 || fail "installing again ended with status $?"
cmp -s "$install_dir/dosologia.exe" "$work/installed.exe" || fail "installing again did not replace the program"
entries_are_single
echo "installed again over itself: the program replaced, one Start-menu entry, one uninstall entry"

# 1b. Windows older than 10: the setup file says so and changes nothing.
wine winecfg /v win7 >>"$work/wine.log" 2>&1 || fail "Wine's Windows version could not be set"
wine "$setup" /S >>"$work/wine.log" 2>&1
status=$?
wine winecfg /v win10 >>"$work/wine.log" 2>&1 || fail "Wine's Windows version could not be set back"
[ "$status" != 0 ] || fail "the setup file installed on Windows 7"
cmp -s "$install_dir/dosologia.exe" "$work/installed.exe" || fail "the setup file changed the program on Windows 7"
echo "on Windows 7 the setup file stops with status $status and changes nothing"

# The older version's setup file, from the same script and program.
IFS=$'\t' read -r -a older_command <<<"$OLDER_SETUP_COMMAND"
older_setup=$work/older-setup.exe
"${older_command[@]:0:${#older_command[@]}-1}" -DOUTFILE="$older_setup" "${older_command[@]: -1}" >>"$work/wine.log" 2>&1 ||
  fail "the older version's setup file could not be made"

# The stand-in browsers: the one in the Windows folder must receive the address, and the ones that
# Windows would find first by name, beside the program and in the current folder, must never run.
windows_folder=$(wine cmd /c echo '%windir%' 2>>"$work/wine.log" | tr -d '\r')
windows_explorer=$(winepath -u "$windows_folder\\explorer.exe")
downloads=$WINEPREFIX/drive_c/Downloads
export STAND_IN_BROWSER_LOG
STAND_IN_BROWSER_LOG=$(winepath -w "$STAND_IN_BROWSER_LOG_UNIX")
plant_browsers() {
  mkdir -p "$downloads"
  cp "$browser" "$install_dir/explorer.exe"
  cp "$browser" "$downloads/explorer.exe"
  mv "$windows_explorer" "$work/wine-explorer.exe"
  cp "$browser" "$windows_explorer"
}
remove_browsers() {
  rm -rf "$install_dir/explorer.exe" "$downloads"
  mv -f "$work/wine-explorer.exe" "$windows_explorer"
}

# Planted where Qt could look: its compiled-in prefix (a folder any user may make on Windows) and
# the program's own folder. A plugin there would run inside the parent's program, and a
# qtlogging.ini there would be read.
qt_prefix=$(strings -a "$work/installed.exe" | sed -n 's/^qt_prfxpath=//p' | head -n 1)
[ -n "$qt_prefix" ] || fail "the program names no Qt prefix"
planted_prefix=$WINEPREFIX/drive_c${qt_prefix}
plant_libraries() {
  local folder
  for folder in "$planted_prefix/plugins/platforms" "$planted_prefix/plugins/styles" \
                "$install_dir/plugins/platforms" "$install_dir/platforms" "$install_dir/imageformats"; do
    mkdir -p "$folder"
  done
  cp "$PLANTED_LIBRARY" "$planted_prefix/plugins/platforms/qwindows.dll"
  cp "$PLANTED_LIBRARY" "$planted_prefix/plugins/styles/qwindowsvistastyle.dll"
  cp "$PLANTED_LIBRARY" "$install_dir/plugins/platforms/qwindows.dll"
  cp "$PLANTED_LIBRARY" "$install_dir/platforms/qwindows.dll"
  cp "$PLANTED_LIBRARY" "$install_dir/imageformats/qjpeg.dll"
  printf '[Rules]\n*.debug=true\n' >"$planted_prefix/qtlogging.ini"
  printf '[Paths]\nPrefix=plugins\n' >"$install_dir/qt.conf"
}
check_nothing_planted_ran() {
  local markers opened
  markers=$(find "$WINEPREFIX/drive_c" -name '*.loaded')
  [ -z "$markers" ] || fail "the program loaded planted DLLs: $markers"
  # Wine's trace of every file the program opened or looked at: nothing in Qt's prefix, and no
  # Qt configuration or plugin folder beside the program. (A Qt program without the built-in
  # qt.conf opens <prefix>\qtlogging.ini at start.)
  opened=$(grep -a -i -e "$(basename "$qt_prefix")" -e 'Dosologia\\\\\(qt6\?\.conf\|plugins\|platforms\|imageformats\)' \
    "$work/program.trace" | head -n 3)
  [ -z "$opened" ] || fail "the program looked at planted files: $opened"
  grep -a -q 'trace:file:' "$work/program.trace" || fail "Wine traced no file the program opened"
  echo "no planted DLL was loaded, and nothing in Qt's prefix or beside the program was read"
}
remove_planted() {
  local top_folder
  top_folder=$(cut -d / -f 2 <<<"$qt_prefix")
  rm -rf "${WINEPREFIX:?}/drive_c/$top_folder" "$install_dir/plugins" "$install_dir/platforms" \
         "$install_dir/imageformats" "$install_dir/qt.conf"
}

double_click_ms=$(probe double-click-time | tr -d '\r')
[ -n "$double_click_ms" ] || fail "the double-click interval could not be read"
# A click within the double-click interval of the click that opened a window
# counts as the end of that click, and the program rightly ignores it: a
# person's second, separate click comes later. Counted from the last click.
wait_out_double_click() {
  wait_past "$clicked_at" $((double_click_ms + 250))
}

on_screen() {  # title -> whether X shows a window of that title
  [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]
}
off_screen() { ! on_screen "$1"; }
# Waits until Windows shows the window titled $1 and X has mapped it, then
# sets $pid and the screen position of its client area ($left, $top).
wait_window() {
  local place
  place=$(probe window "$1" 60000) || return 1
  read -r pid left top _ _ <<<"$(echo "$place" | tr -d '\r')"
  wait_for 30 "X to map the window $1" on_screen "$1"
}
click() {  # CONTROL: its middle, in the window last waited for (tests/support/layout.sh)
  local x y
  read -r x y <<<"$(layout_centre "$1")" || fail "no place for $1"
  xdotool mousemove $((left + x)) $((top + y)) click 1
  clicked_at=$(now_ms)
}

# 2. The welcome window, as it appears on the screen.
check_welcome_on_screen() {
  local id x_place shot=$PWD/installer_end_to_end_welcome.png
  id=$(xdotool search --onlyvisible --name "^$welcome_title\$" | head -n 1)
  [ -n "$id" ] || fail "Wine shows no X window titled $welcome_title"
  # Without a window manager Wine's X window is the client area itself.
  x_place=$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Position: \([0-9]*\),\([0-9]*\) .*/\1 \2/p')
  [ "$x_place" = "$left $top" ] || echo "note: the X window is at $x_place, the client area at $left $top"
  # Not blank: once drawn, the picture and the coloured texts give the
  # client area many colours. The window is mapped before it is drawn.
  drawn() {  # -> the number of colours the client area shows; fails while under 200
    local colours
    import -window root "$shot" || return 1
    colours=$(convert "$shot" -crop "${welcome_width}x${welcome_height}+$left+$top" +repage -format %k info:)
    echo "$colours"
    [ "$colours" -ge 200 ]
  }
  local colours
  colours=$(wait_for 30 "the welcome window to be drawn in 200 colours or more" drawn) ||
    fail "the welcome window is not drawn: see $shot"
  echo "welcome window shown with $colours colours at $left,$top (screenshot $shot)"
}

# 3. The credits window's button opens the school's page in the browser.
check_web_button() {
  click CREDITS_BUTTON
  local welcome_left=$left welcome_top=$top
  wait_window "$credits_title" || fail "the credits window did not open"
  wait_out_double_click
  click SITE_BUTTON
  wait_for 30 "a browser to be started" test -s "$STAND_IN_BROWSER_LOG_UNIX" || fail "the web button started no browser"
  [ "$(cat "$STAND_IN_BROWSER_LOG_UNIX")" = "$windows_folder\explorer.exe	$address" ] ||
    fail "the browsers were given: $(cat "$STAND_IN_BROWSER_LOG_UNIX"), expected only $address to $windows_folder\explorer.exe"
  echo "the web button gave $windows_folder\explorer.exe $address, and no other explorer.exe ran"
  # Closed as by its ✕, it uncovers the welcome window's "Είσοδος".
  probe close "$credits_title" || fail "the credits window did not close"
  wait_for 30 "the credits window to leave the screen" off_screen "$credits_title" || fail "the credits window stays on the screen"
  left=$welcome_left top=$welcome_top
}

# 4. One dose under the given regional settings, and the end through "Έξοδος".
# UI Automation cannot reach the dose label under Wine, so the dose is read
# by its pixels: the calculator's own code draws the label in a helper
# under the same settings, its text is checked, and the installed program
# must show exactly those pixels.
dose_under() {  # LANG, user's decimal separator or "", expected dose, whether to check the rest too
  local lang=$1 separator=$2 expected=$3 everything=$4 regional reference_text shown status
  local label_left label_top label_width label_height
  [ "$LANG" = "$lang" ] || start_windows "$lang"
  if [ -n "$separator" ]; then
    wine reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d "$separator" /f >>"$work/wine.log" 2>&1 ||
      fail "the decimal separator could not be set"
  fi
  regional=$(probe regional | tr -d '\r')
  echo "under LANG=$lang${separator:+ with the separator set to $separator}, Windows reports: $regional"

  wine "$reference_exe" 10 "$(winepath -w "$work/reference.png")" >"$work/reference.txt" 2>>"$work/wine.log" ||
    fail "the dose label could not be drawn"
  reference_text=$(sed -n 1p "$work/reference.txt" | tr -d '\r')
  [ "$reference_text" = "$expected" ] ||
    fail "under LANG=$lang the calculator writes the dose of DEPON for 10 kg as \"$reference_text\", expected \"$expected\""
  read -r label_left label_top label_width label_height <<<"$(sed -n 2p "$work/reference.txt" | tr -d '\r')"

  if [ "$everything" = yes ]; then
    # As a portable program saved in Downloads would be: started with Downloads as its current
    # folder, its messages kept.
    plant_browsers
    plant_libraries
    (cd "$downloads" && WINEDEBUG=-all,+file exec wine "$program_windows" >"$work/program.trace" 2>&1 &)
  else
    wine start /unix "$shortcut" >>"$work/wine.log" 2>&1 || fail "the shortcut did not start"
  fi
  wait_window "$welcome_title" || fail "no welcome window"
  if [ "$everything" = yes ]; then
    check_welcome_on_screen
    [ "$(probe accessible "$welcome_title" | tr -d '\r')" = "Form1	$welcome_title" ] ||
      fail "UI Automation does not find the welcome window by its name"
    check_web_button
  fi
  click ENTER_BUTTON
  wait_window "$calculator_title" || fail "Είσοδος did not open the calculator"
  wait_out_double_click
  # The weight box has the focus when the calculator opens. With no window
  # manager, X sends the keys to the window under the pointer.
  read -r x y <<<"$(layout_centre WEIGHT_BOX)"
  xdotool mousemove $((left + x)) $((top + y))
  xdotool type --delay 100 10
  click DEPON_BUTTON
  shown=$work/shown.png
  dose_shown() {  # the label's pixels are the reference's; compare says how many differ
    import -window root -crop "${label_width}x${label_height}+$((left + label_left))+$((top + label_top))" +repage "$shown" &&
      compare -metric AE "$shown" "$work/reference.png" null:
  }
  if ! wait_for 30 "the dose label to show $expected" dose_shown >/dev/null; then
    cp "$shown" "$PWD/installer_end_to_end_dose_shown.png"
    cp "$work/reference.png" "$PWD/installer_end_to_end_dose_expected.png"
    fail "under LANG=$lang the dose label does not show $expected: see installer_end_to_end_dose_*.png"
  fi
  echo "the dose of DEPON for 10 kg reads $expected"
  if [ "$everything" = yes ]; then
    check_nothing_planted_ran
    # 2a. A setup file run while the program runs changes nothing, and says so by its status.
    wine "$older_setup" /S >>"$work/wine.log" 2>&1 && fail "the setup file installed over the running program"
    cmp -s "$install_dir/dosologia.exe" "$work/installed.exe" || fail "the setup file changed the running program"
    [ "$(installed_version)" = "$version" ] || fail "the uninstall entry names $(installed_version) after a refused install"
    echo "a setup file run while the program runs stops and changes nothing"
  fi
  # The program is held before the click: once it has ended, its number names nothing.
  local exit_file=$work/exit.txt waiter
  : >"$exit_file"
  probe wait-exit "$pid" 60000 >"$exit_file" &
  waiter=$!
  wait_for 30 "the program to be held" grep -q holding "$exit_file" || fail "the program could not be held before Έξοδος"
  click EXIT_BUTTON
  wait "$waiter" || fail "the program did not end within a minute of Έξοδος"
  status=$(sed -n 2p "$exit_file" | tr -d '\r')
  [ "$status" = 0 ] || fail "the program ended with status $status"
  if [ "$everything" = yes ]; then
    remove_browsers
    remove_planted
  fi
}

dose_under el_GR.UTF-8 "" "6,25" yes
dose_under C.UTF-8 "" "6.25" no
# A Greek user who chose the point in the regional settings.
dose_under el_GR.UTF-8 "." "6.25" no

# 3. An older version over the newer one replaces it, still with one entry of each.
printf 'an earlier program\n' >"$install_dir/dosologia.exe"
wine "$older_setup" /S >>"$work/wine.log" 2>&1 || fail "installing the older version ended with status $?"
cmp -s "$install_dir/dosologia.exe" "$work/installed.exe" || fail "the older version did not replace the program"
[ "$(installed_version)" = '"0.9.0"' ] || fail "after the older version the uninstall entry names $(installed_version)"
entries_are_single
echo "the older version installed over the newer: the program replaced, one entry of each"

# 5. A silent uninstall, as Windows' list of programs runs it. The
# uninstaller copies itself to the temporary folder, starts the copy and
# ends at once: what it removes is waited for.
wine "$uninstaller_windows" /S >>"$work/wine.log" 2>&1 || fail "the silent uninstall ended with status $?"
all_removed() { [ ! -e "$install_dir" ] && [ ! -e "$shortcut" ] && ! export_key "$uninstall_key" "$work/left.reg"; }
# What is left, if anything, is named below.
wait_for 60 "the uninstaller to remove the program, its shortcut and its key" all_removed
[ ! -e "$install_dir" ] || fail "the install folder is left, with: $(ls -A "$install_dir")"
[ ! -e "$shortcut" ] || fail "the shortcut is left"
! export_key "$uninstall_key" "$work/left.reg" || fail "the uninstall key is left"

drive_listing >"$work/files.after"
registry_keys >"$work/keys.after" || fail "reg export HKCU did not work"
new_files=$(comm -13 "$work/files.before" "$work/files.after")
[ -z "$new_files" ] || fail "left in drive_c: $new_files"
new_keys=$(comm -13 "$work/keys.before" "$work/keys.after")
[ -z "$new_keys" ] || fail "left in HKEY_CURRENT_USER: $new_keys"
if grep -i -e 'dosologia' -e "$app_id" -e "$shortcut_name" "$work/hkcu.reg"; then
  fail "HKEY_CURRENT_USER still names the program"
fi
echo "uninstalled: no file, shortcut or registry key of the program is left"
