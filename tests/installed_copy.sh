#!/usr/bin/env bash
# The game as a packager installs it: `cmake --install` into a scratch
# prefix, the prefix then moved elsewhere, and the copy played from there
# alone. An installed copy never reads the build tree's resources, so a copy
# whose data folder is gone must fail and say where it looked.
#   installed_copy.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orchard-installed-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset ORCHARD_RES
fail() { echo "installed copy: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/first" >/dev/null
mv "$scratch/first" "$scratch/prefix"
prefix=$scratch/prefix

for f in bin/orchard "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         share/man/man6/orchard.6.gz share/man/zh_CN/man6/orchard.6.gz share/orchard/res/hd share/orchard/res/normal share/orchard/res/sound; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -s "$icon" ] || fail "no ${size}px icon at $icon"
done
[ "$(find "$prefix/share/orchard/res" -type f | wc -l)" = "$(find "$build/res" -type f | wc -l)" ] ||
  fail "share/orchard/res does not hold every file of the build's res/"

# Plays and renders exactly as the build's own program does.
args=(--headless --autoplay --level 3 --seed 2)
installed=$("$prefix/bin/orchard" "${args[@]}" --save-dir "$scratch/save-a")
built=$("$build/orchard" "${args[@]}" --save-dir "$scratch/save-b")
[[ $installed == *'"won":'* ]] || fail "no result line: $installed"
[ "$installed" = "$built" ] || fail "the installed copy played differently: $installed vs $built"
# The title menu draws the same frame whenever it is rendered (the play screen deals from the clock).
"$prefix/bin/orchard" --screenshot "$scratch/installed.png" --screen menu --size 320x480 --save-dir "$scratch/save-c"
"$build/orchard" --screenshot "$scratch/built.png" --screen menu --size 320x480 --save-dir "$scratch/save-d"
cmp -s "$scratch/installed.png" "$scratch/built.png" || fail "the installed copy's title menu differs from the build's"
"$prefix/bin/orchard" --screenshot "$scratch/game.png" --screen game --level 3 --save-dir "$scratch/save-e"
[ -s "$scratch/game.png" ] || fail "the installed copy rendered no play screen"

# Without its data folder: a clear message and exit 1, never the build's folder.
mv "$prefix/share/orchard/res" "$prefix/share/orchard/res.away"
for run in "--headless --autoplay --level 3" "--screenshot $scratch/none.png --screen game"; do
  status=0
  # shellcheck disable=SC2086
  "$prefix/bin/orchard" $run --save-dir "$scratch/save-f" 2>"$scratch/err" >/dev/null || status=$?
  [ "$status" = 1 ] || fail "$run exited $status without its data"
  grep -q "pictures and sounds were not found" "$scratch/err" || fail "$run said: $(cat "$scratch/err")"
  grep -q "$prefix/share/orchard/res (the installed data folder)" "$scratch/err" ||
    fail "$run did not name the installed data folder: $(cat "$scratch/err")"
  if grep -q "build folder" "$scratch/err"; then fail "the installed copy looked in the build tree"; fi
done
[ ! -e "$scratch/none.png" ] || fail "a screenshot was written without pictures"
echo "installed copy: plays, renders and reports missing data from $prefix"
