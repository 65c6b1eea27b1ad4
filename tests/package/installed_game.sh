#!/usr/bin/env bash
# The game as a player installs it: builds the Debian package from the build folder with CPack,
# checks what it holds and that this machine has everything it depends on, installs it with dpkg into
# a scratch root, and plays a recorded replay headless with the installed binary, started from a folder
# of its own. The installed game must find its content beside itself (not in the source tree it was
# built from) and play the replay to the same end as the build folder's binary.
#
#   tests/package/installed_game.sh BUILD_DIR SOURCE_DIR
#
# Exit status 77 (a skip for ctest) when the machine has no dpkg.
set -euo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
replay="$source/tests/e2e/replays/finish.replay"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in cpack dpkg dpkg-deb dpkg-query; do
    if ! command -v "$tool" >/dev/null; then
        echo "no $tool on this machine: the package cannot be built or installed here" >&2
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/hs-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- build the package ---
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not build the package"
fi
debs=("$work"/out/haggle-street_*.deb)
[[ -f "${debs[0]}" ]] || fail "cpack made no haggle-street_*.deb in $work/out"
deb=${debs[0]}

# --- what it says and holds ---
[[ "$(dpkg-deb -f "$deb" Package)" == haggle-street ]] || fail "the package is not named haggle-street"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 fonts-dejavu-core libc6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the package does not depend on $needed (Depends: $depends)"
done
# Every dependency (the first of any alternatives) is installed here, as dpkg -i would demand.
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
    name=$(echo "$entry" | sed -e 's/|.*//' -e 's/(.*)//' -e 's/ //g')
    status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || fail "dependency $name is not installed on this machine"
done
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/haggle-street ./usr/share/haggle-street/data/tuning.json \
    ./usr/share/haggle-street/assets/world_manifest.json ./usr/share/applications/haggle-street.desktop \
    ./usr/share/icons/hicolor/scalable/apps/haggle-street.svg; do
    grep -q " $path\$" <<<"$contents" || fail "the package holds no $path"
done

# --- install it with dpkg into a scratch root (its own package database, its own log) ---
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# The scratch database knows none of the system's packages, so the dependencies checked above are
# forced past here.
if ! dpkg --instdir="$root" --admindir="$root/var/lib/dpkg" --log="$work/dpkg.log" --force-not-root \
    --force-depends -i "$deb" >"$work/dpkg.out" 2>&1; then
    cat "$work/dpkg.out" >&2
    fail "dpkg could not install the package"
fi
[[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' haggle-street)" == "install ok installed" ]] ||
    fail "dpkg does not list the package as installed"
grep -q '^Exec=haggle-street$' "$root/usr/share/applications/haggle-street.desktop" ||
    fail "the desktop entry does not start haggle-street"

# --- play a replay with the installed game, from a folder of its own ---
play() {  # play BINARY NAME: plays the replay with a returning player's fresh data folder
    local dir="$work/$2"
    mkdir -p "$dir/cwd" "$dir/data"
    echo "FIRSTTIME=0" >"$dir/data/settings.txt"
    (cd "$dir/cwd" && "$1" --headless --data-dir "$dir/data" --seed 1 --replay "$replay" --until 105 \
        --dump-state "$dir/dump.json" >"$dir/out" 2>"$dir/err") ||
        { cat "$dir/err" >&2; fail "$1 did not play the replay"; }
}
play "$root/usr/bin/haggle-street" installed
grep -qx "\[info\] Content: $root/usr/share/haggle-street" "$work/installed/data/haggle-street.log" ||
    fail "the installed game did not take its content from beside itself: $(grep Content: "$work/installed/data/haggle-street.log")"
grep -q '"energy": 4' "$work/installed/dump.json" || fail "the run did not end with the gauge full"
grep -q '"movement": false' "$work/installed/dump.json" || fail "the run did not end"

play "$build/haggle-street" built
# The same game on the same content: the same state at the end (but for where the save lives).
if ! diff <(grep -v '"saveFile"' "$work/installed/dump.json") <(grep -v '"saveFile"' "$work/built/dump.json") \
    >"$work/dump.diff"; then
    head -20 "$work/dump.diff" >&2
    fail "the installed game ended the replay differently from the build folder's"
fi
echo "the installed package played $(basename "$replay") to the end from $root"
