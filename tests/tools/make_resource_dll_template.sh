#!/bin/sh
# Regenerates the program's resource-DLL template (resource "RESOURCEDLL" of
# type "GLOSSANT"): a minimal 32-bit Windows DLL that does nothing but exist,
# with one small resource of its own so that it has a resource section. A
# resource-DLL build writes it out and replaces its resources.
# Needs mingw-w64 (i686-w64-mingw32-gcc and -windres).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../src/foundation/resources/data/GLOSSANT/RESOURCEDLL.dll}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/dll.c" <<'C'
#include <windows.h>
BOOL WINAPI DllMainCRTStartup(HINSTANCE h, DWORD r, LPVOID p) { (void)h; (void)r; (void)p; return TRUE; }
C
printf '1 RCDATA { "template\\0" }\n' >"$work/dll.rc"
i686-w64-mingw32-windres "$work/dll.rc" -o "$work/dll.res.o"
i686-w64-mingw32-gcc -shared -nostdlib -s -Os -o "$work/template.dll" "$work/dll.c" "$work/dll.res.o" \
  -Wl,--entry,_DllMainCRTStartup@12 -Wl,--file-alignment,512 -Wl,--no-insert-timestamp -Wl,--disable-auto-image-base
cp "$work/template.dll" "$out"
echo "wrote $out ($(wc -c <"$out") bytes)"
