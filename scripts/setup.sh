#!/usr/bin/env bash
# Installs what the build needs (Debian packages, only those missing), then
# configures and builds. Usage:
#   scripts/setup.sh game   build, then run the game
#   scripts/setup.sh test   build, then run the whole test suite
#   scripts/setup.sh asan   build with sanitizers, then run the test suite
#   scripts/setup.sh fuzz [SECONDS]  build the fuzz targets (clang), run each
#                           fuzzer that long (default 20)
#   scripts/setup.sh deps   install the packages only
#   scripts/setup.sh build  install and build (release), run nothing
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-build}"
shift || true

PACKAGES=(
  cmake make g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core libstb-dev
  xvfb xauth
)

# The fuzzers need clang and its libFuzzer runtime; only that mode asks.
if [ "$mode" = fuzz ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

jobs="$(nproc 2>/dev/null || echo 4)"

build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
}

# The window tests want a display; without one, a virtual one serves.
with_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  else
    "$@"
  fi
}

install_missing
case "$mode" in
  deps) ;;
  build) build release ;;
  game)
    build release
    exec ./build/release/zarnoth "$@"
    ;;
  test)
    build release
    with_display ctest --preset release -j "$jobs" "$@"
    ;;
  asan)
    build asan
    # The leak checker's stop-the-world tracer now and then crashes at exit
    # while the display driver's threads wind down, after the test itself has
    # passed; a failing test gets one more run, so only a report that comes
    # back fails the suite.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      with_display ctest --preset asan -j "$jobs" --repeat until-pass:2 "$@"
    ;;
  fuzz)
    seconds="${1:-20}"
    cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_COMPILER=clang -DZARNOTH_FUZZ=ON -DZARNOTH_BENCH=OFF -DZARNOTH_TESTS=OFF >/dev/null
    targets=(stage_script gift_code_table remote_settings paint_picture)
    cmake --build build/fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"
    # Fresh findings go to a scratch folder; the shipped seeds stay as they are.
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    for t in "${targets[@]}"; do
      mkdir -p "$work/$t"
      # Sanitizer reports must fail the run, not just print.
      UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "./build/fuzz/fuzz_$t" -max_total_time="$seconds" \
        -timeout=10 -max_len=4096 -rss_limit_mb=2048 -dict="fuzz/$t.dict" \
        -artifact_prefix=build/fuzz/ "$work/$t" "fuzz/corpus/$t"
    done
    ;;
  *)
    echo "usage: scripts/setup.sh game|test|asan|fuzz|deps|build" >&2
    exit 2
    ;;
esac
