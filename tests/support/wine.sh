# wine for the Windows build's programs: sourced, then
#   wine_setup PREFIX DEPS    a wine prefix of its own (made on first use), the DLLs of the libraries'
#                             prefix DEPS and of the compiler on the programs' path
#   wine_run PROGRAM ARGS...  runs a Windows program; its exit status is the program's
wine_binary=/usr/lib/wine/wine64 # Debian puts no wine64 on the PATH
wineserver=/usr/lib/wine/wineserver

windows_path() { echo "Z:${1//\//\\}"; }

wine_setup() {
  local gcc_runtime
  gcc_runtime=$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-posix | head -n 1)
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  export WINEPATH="$(windows_path "$2/bin");$(windows_path /usr/x86_64-w64-mingw32/lib);$(windows_path "$gcc_runtime")"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine_binary" wineboot --init > /dev/null 2>&1 || true
    "$wineserver" -w
  fi
}

wine_run() { "$wine_binary" "$@"; }
