#!/usr/bin/env bash
# The Windows x64 module under Wine: sets up, builds (build.sh) and checks that the DLL exports
# only the entry points, needs no DLL of the toolchain and carries its resources; runs the Win32
# backend tests; and through our host built for Windows that the module loads, reports its
# identity and delay, processes the crackly example bit-exactly like the Linux module, and
# exchanges chunks with it byte for byte. Last, under Xvfb, the window tests and the editor.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/windows/build.sh

dir=build-win
native=$dir/native
out=$dir/check
host=x86_64-w64-mingw32
# The Linux module and host the Windows results are compared with, and the example.
scripts/build.sh "$native" --target Sorvane vsthost crackly-example >/dev/null

fail() {
    echo "windows/test: $*" >&2
    exit 1
}

# --- The DLL as a file -----------------------------------------------------------------------
dll=$dir/Sorvane.dll
exports=$($host-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[ *[0-9]*\] \(.*\)$/\1/p' | sort | tr '\n' ' ')
[ "$exports" = "MAIN VSTPluginMain main " ] || fail "exports are '$exports', not MAIN VSTPluginMain main"
for image in "$dll" "$dir"/tools/vsthost/sorvane-host.exe; do
    imports=$($host-objdump -p "$image" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:lower:]' '[:upper:]')
    for name in $imports; do
        case $name in
        KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMCTL32.DLL | MSVCRT.DLL | ADVAPI32.DLL) ;;
        *) fail "$image needs $name beside it" ;;
        esac
    done
done
resources=$($host-windres "$dll" | grep -E '^[0-9]+ ' | tr -d '"' | sort | tr '\n' ' ')
expected="1001 PNG 1002 PNG 1003 PNG 1004 PNG 1005 PNG 2001 BINARY "
[ "$resources" = "$expected" ] || fail "resources are '$resources', not '$expected'"
echo "windows/test: Sorvane.dll exports $exports, links the runtime in, has resources $resources"

# --- Wine ------------------------------------------------------------------------------------
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
export WINEPREFIX=$PWD/$dir/wine WINEDEBUG=-all WINEARCH=win64
# No display: message boxes return at once and nothing waits for a window. Windows-1252 as the
# ANSI code page, whatever the build machine's locale.
unset DISPLAY
export LANG=en_US.UTF-8 LC_ALL=
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "windows/test: making the Wine prefix $WINEPREFIX"
    # Without Mono and Gecko, which a fresh prefix would offer to install.
    WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot --init >/dev/null 2>&1
fi
winserver=$(dirname "$(readlink -f "$wine")")/wineserver
[ -x "$winserver" ] || winserver=wineserver
stop_wine() { "$winserver" -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT

# Runs a Windows program; its text output without the carriage returns.
run_win() {
    local status=0
    timeout 120 "$wine" "$@" >"$out/run.txt" 2>&1 || status=$?
    tr -d '\r' <"$out/run.txt"
    return $status
}

rm -rf "$out"
mkdir -p "$out"

echo "windows/test: Win32 backends"
run_win "$dir"/tests/windows/win_backend_tests.exe || fail "the Win32 backend tests failed"

winhost=$dir/tools/vsthost/sorvane-host.exe
linhost=$native/tools/vsthost/sorvane-host
linmod=$native/plugin/Sorvane.so

echo "windows/test: info"
run_win "$winhost" info "$dll" >"$out/info.txt" || { cat "$out/info.txt"; fail "info failed"; }
grep -q '^module: .* (entry VSTPluginMain)$' "$out/info.txt" || fail "the module was not loaded by VSTPluginMain"
grep -q "^name: Sorvane$" "$out/info.txt" || fail "the module does not report its name"
grep -q "^unique id: 'WKB6'" "$out/info.txt" || fail "the module does not report its identity"
grep -q "^initial delay after resume: 2178 samples" "$out/info.txt" || fail "the module does not report 2178 samples of delay"
# The Linux module answers the same to everything but its file's name.
"$linhost" info "$linmod" | sed 1d >"$out/info-linux.txt"
sed 1d "$out/info.txt" | diff "$out/info-linux.txt" - || fail "info differs from the Linux module's"

# Prints "OFFSET SIZE" of a WAVE file's sample data, walking the RIFF chunks.
data_chunk() {
    local file=$1 pos=12 id size
    while :; do
        id=$(dd if="$file" bs=1 skip=$pos count=4 2>/dev/null)
        size=$(od -An -tu4 -j $((pos + 4)) -N4 "$file" | tr -d ' ')
        [ -n "$size" ] || return 1
        if [ "$id" = data ]; then
            echo "$((pos + 8)) $size"
            return
        fi
        pos=$((pos + 8 + size + size % 2))
    done
}
samples() {
    local offset size
    read -r offset size < <(data_chunk "$1")
    tail -c +$((offset + 1)) "$1" | head -c "$size"
}

echo "windows/test: process"
example=$native/examples/crackly.wav
for args in "--compensate" "--block 333 --param 0=0.35 --param 1=0.6"; do
    # shellcheck disable=SC2086
    run_win "$winhost" process "$dll" "$example" "$out/win.wav" $args >"$out/process.txt" ||
        { cat "$out/process.txt"; fail "process $args failed"; }
    # shellcheck disable=SC2086
    "$linhost" process "$linmod" "$example" "$out/linux.wav" $args >"$out/process-linux.txt"
    diff "$out/process-linux.txt" "$out/process.txt" || fail "process $args reports otherwise than on Linux"
    # The headers are each writer's own (libsndfile adds a dated peak chunk); the samples must
    # be the same bytes.
    cmp <(samples "$out/linux.wav") <(samples "$out/win.wav") ||
        fail "process $args: the samples differ from the Linux module's"
    [ "$(samples "$out/win.wav" | wc -c)" -gt 1000000 ] || fail "process $args wrote too little"
done

echo "windows/test: chunks"
params=(--param "0=0.35" --param "1=0.6" --param "2=1")
for kind in "" "--program"; do
    # shellcheck disable=SC2086
    run_win "$winhost" chunk "$dll" "${params[@]}" --save "$out/win.chunk" $kind >"$out/chunk.txt" ||
        { cat "$out/chunk.txt"; fail "chunk failed"; }
    # shellcheck disable=SC2086
    "$linhost" chunk "$linmod" "${params[@]}" --save "$out/linux.chunk" $kind >"$out/chunk-linux.txt"
    diff "$out/chunk-linux.txt" "$out/chunk.txt" || fail "chunk $kind: the parameters differ"
    cmp "$out/linux.chunk" "$out/win.chunk" || fail "chunk $kind: the saved chunks differ"
    # Each module reads the other's chunk into the same state and saves the same bytes again.
    # shellcheck disable=SC2086
    run_win "$winhost" chunk "$dll" --load "$out/linux.chunk" --save "$out/win-again.chunk" $kind \
        | grep -v '^loaded ' >"$out/loaded.txt" || fail "chunk $kind --load failed"
    # shellcheck disable=SC2086
    "$linhost" chunk "$linmod" --load "$out/win.chunk" --save "$out/linux-again.chunk" $kind |
        grep -v '^loaded ' >"$out/loaded-linux.txt"
    diff "$out/chunk.txt" "$out/loaded.txt" || fail "chunk $kind: Windows reads the Linux chunk otherwise"
    diff "$out/loaded-linux.txt" "$out/loaded.txt" || fail "chunk $kind: the modules read the chunks otherwise"
    cmp "$out/linux.chunk" "$out/win-again.chunk" || fail "chunk $kind: Windows saves the Linux chunk otherwise"
    cmp "$out/win.chunk" "$out/linux-again.chunk" || fail "chunk $kind: Linux saves the Windows chunk otherwise"
done

# --- With a display --------------------------------------------------------------------------
# Message boxes would block here: the window tests record them as failures, and one from the
# editor would end in the timeout.
gui_tests=$dir/tests/platform/gui/win32
[ -x "$gui_tests/gui_win32_wine_tests.exe" ] ||
    fail "$gui_tests/gui_win32_wine_tests.exe is missing (the window tests need SORVANE_TESTS=ON)"
echo "windows/test: windows and the editor under Xvfb"
stop_wine
background=$dir/resources/background.png
width=$(od -An -tu1 -j16 -N4 "$background" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
height=$(od -An -tu1 -j20 -N4 "$background" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
# shellcheck disable=SC2016 # the inner shell expands its arguments
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -e
    timeout 120 "$0" "$1/gui_win32_wine_tests.exe"
    timeout 120 "$0" "$2" editor "$3" --seconds 2 --png "$4/editor.png"
    timeout 60 "$0" "$1/gui_win32_png_check.exe" "$4/editor.png" "$5" "$6"
    "$7" -w' "$wine" "$gui_tests" "$winhost" "$dll" "$out" "$width" "$height" "$winserver" |
    tr -d '\r' || fail "the window tests or the editor failed under Xvfb"

# --- The Windows editor against the Linux one (win-gui) --------------------------------------
# Both draw with the same toolkit: only the native buttons, which the system paints, may differ.
echo "windows/test: the editor against the Linux module's"
xvfb-run -a -s "-screen 0 1280x1024x24" "$linhost" editor "$linmod" --seconds 2 \
    --png "$out/editor-linux.png" >/dev/null || fail "the Linux editor did not open under Xvfb"
run_win "$gui_tests/gui_win32_png_check.exe" "$out/editor.png" "$width" "$height" \
    "$out/editor-linux.png" 90 || fail "the Windows editor does not show what the Linux one does"
echo "windows/test: passed"
