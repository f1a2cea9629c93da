# The Debian packages Tarnwick needs, in two sets, and the builds' parallel jobs. Sourced by run,
# test, bench, fuzz and package.
#
#   run:  building the program and running it (compiler and build tools, the libraries' headers,
#         console-data, whose PC console fonts are built into the program, and the DejaVu fonts
#         the PDF preview of a printout is set in, and eSpeak NG with its voices for reading
#         aloud; for the class server tarnwick-class: Boost (Beast, Asio), OpenSSL, SQLite, libpq,
#         the JSON library and qrencode);
#   test: the run set and what the test suite adds (GoogleTest; Xvfb, xauth and xdotool for the
#         window tests; tmux for the terminal tests; poppler-utils to read PDFs; clang and its
#         sanitizer and fuzzer runtimes for scripts/test and scripts/fuzz; clang-format for
#         scripts/format and the format check of scripts/test; postgresql, whose server the class
#         database tests start in a temporary folder).
TARNWICK_RUN_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libncurses-dev libcairo2-dev \
libpng-dev zlib1g-dev libcli11-dev console-data fonts-dejavu-core fonts-dejavu-extra \
libespeak-ng-dev libespeak-ng1 espeak-ng-data libboost-dev libssl-dev libsqlite3-dev libpq-dev \
nlohmann-json3-dev libqrencode-dev"
TARNWICK_TEST_PACKAGES="libgtest-dev xvfb xauth xdotool tmux poppler-utils clang libclang-rt-14-dev \
clang-format postgresql"
# Both sets: what scripts/test and scripts/bench install.
TARNWICK_PACKAGES="$TARNWICK_RUN_PACKAGES $TARNWICK_TEST_PACKAGES"

# tarnwick_install_deps [run]: installs the missing packages of the run set, or (without an
# argument) of both sets. Not root, it prints the apt-get line to run and stops.
tarnwick_install_deps() {
  local wanted=$TARNWICK_PACKAGES
  [ "${1:-}" = run ] && wanted=$TARNWICK_RUN_PACKAGES
  local missing=()
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Some packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# tarnwick_jobs: how many jobs the builds (and the test runs of scripts/test) run at once:
# TARNWICK_JOBS when it is set, else one a processor (nproc). Assign it first
# (jobs=$(tarnwick_jobs)), so that a value that is no whole number from 1 to 9999 stops the
# script.
tarnwick_jobs() {
  local jobs=${TARNWICK_JOBS:-}
  if [ -z "$jobs" ]; then
    nproc
  elif [[ $jobs =~ ^[1-9][0-9]{0,3}$ ]]; then
    echo "$jobs"
  else
    echo "TARNWICK_JOBS=$jobs: the number of parallel jobs must be a whole number from 1 to 9999" >&2
    return 1
  fi
}

# The browser build's tests need these too; scripts/test installs them when it can and skips the
# web tests when they are missing.
TARNWICK_WEB_TEST_PACKAGES="emscripten chromium"

tarnwick_install_web_test_deps() {
  local missing=()
  for p in $TARNWICK_WEB_TEST_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] || [ "$(id -u)" -ne 0 ] ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null 2>&1 || true
  tarnwick_install_axe_core
}

# axe-core for the page's accessibility check, from npm into build-web/node (not the sources);
# offline, the check says it is skipped and the other web tests run.
TARNWICK_AXE_CORE_VERSION=4.14.1
tarnwick_install_axe_core() {
  local dir=build-web/node
  [ -f "$dir/node_modules/axe-core/axe.min.js" ] && return 0
  command -v npm >/dev/null || return 0
  mkdir -p "$dir"
  npm install --no-save --no-audit --no-fund --prefix "$dir" "axe-core@$TARNWICK_AXE_CORE_VERSION" \
    >/dev/null 2>&1 || true
}
