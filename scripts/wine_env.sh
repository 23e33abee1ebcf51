# shellcheck shell=bash
# Wine for the Windows tests, to be sourced: a prefix of our own in the build folder and one
# persistent wineserver for a whole test run.
#
#   . scripts/wine_env.sh; wine_start BUILD_DIR; ...; wine_stop
#
# Without a persistent server every program costs about 2 s more (Wine's services hold the
# output pipe open until the server goes), and a prefix booted in another order than
# wine_start's leaves two services.exe running, which makes each first window wait 3-10 s.

# Quiet, and no prompts to install Mono or Gecko, no menu entries written into $HOME; the
# same as the toolchain file's CMAKE_CROSSCOMPILING_EMULATOR.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# Debian's Wine is 64-bit only, and its wine finds the 64-bit loader itself.
export WINEARCH=win64

# Points Wine at BUILD_DIR/wineprefix, creates the prefix when it is missing, and leaves a
# persistent wineserver running for it.
wine_start() {
  export WINEPREFIX
  WINEPREFIX=$(realpath -m "$1/wineprefix")
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine_env: creating the prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    # The order matters: boot, and wait for that first server to go.
    wine wineboot --init >/dev/null 2>&1
    wineserver -w
  fi
  # Then the persistent server and a boot under it that starts Wine's services, all with
  # their output going nowhere: a daemon left holding a pipe keeps its reader waiting, so
  # services started by a test would hold that test's output open.
  # A server that is running already for this prefix (a run by hand) serves as well.
  wineserver -p </dev/null >/dev/null 2>&1 || true
  wine wineboot >/dev/null 2>&1
  # Windows that no window manager handles: the tests' X servers have none, and a managed
  # window waits 2 s for one each time it is hidden.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  # Help looks for hh.exe in the system folders too, and Wine puts its own viewer there: the
  # tests' prefix has none, so that a test's "no viewer" means none.
  rm -f "$WINEPREFIX/drive_c/windows/hh.exe" "$WINEPREFIX/drive_c/windows/system32/hh.exe"
}

# Ends the persistent server of our prefix and every Wine process in it, and waits for them.
wine_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
