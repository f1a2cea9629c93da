# Installs the Debian packages the build, the program and the tests need. Sourced by run and test.
TARNWICK_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libncurses-dev libcairo2-dev \
libpng-dev zlib1g-dev libcli11-dev libgtest-dev console-data fonts-dejavu-core fonts-dejavu-extra \
xvfb xauth xdotool tmux poppler-utils clang libclang-rt-14-dev"

tarnwick_install_deps() {
  local missing=()
  for p in $TARNWICK_PACKAGES; do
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

# The browser build's tests need these too; scripts/test installs them when it can and skips the
# web tests when they are missing.
TARNWICK_WEB_TEST_PACKAGES="emscripten chromium"

tarnwick_install_web_test_deps() {
  local missing=()
  for p in $TARNWICK_WEB_TEST_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || return 0
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null 2>&1 || true
}
