#!/usr/bin/env bash
# Installs the Debian packages that are missing for building and running
# Sumora ("run"), for building it and running every test suite ("test"), or
# for building the web site ("web").
set -euo pipefail

run_packages=(cmake g++ make qt6-base-dev fonts-dejavu-core)
# The site: the engine and calculator for WebAssembly (binaryen's wasm-opt,
# which clang runs on each module it links), and node to write the page at
# build time.
web_packages=(cmake clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32
  binaryen python3)
test_packages=(
  "${run_packages[@]}"
  libgtest-dev libbenchmark-dev          # unit tests, benchmarks
  libboost-dev                           # exact tails for the accuracy sweep
  clang libclang-rt-14-dev               # libFuzzer targets
  locales                                # the decimal-comma locale run
  python3                                # the engine grid check against the transcribed steps
  desktop-file-utils appstream           # desktop entry and metainfo validators
  binutils-mingw-w64-x86-64 dpkg-dev     # Windows resource check, Debian package
  fakeroot                               # tools/release.sh packs under it when not root
  lintian                                # the package against Debian policy
  devscripts                             # hardening-check on the packaged program
  g++-mingw-w64-x86-64 googletest wine64 # Sumora built for Windows, its tests under Wine
  fonts-wine                             # the faces Windows programs expect (Tahoma), for Wine
  ninja-build patch xz-utils             # the static Qt for Windows, built from Debian's source
  nsis file python3-pefile               # the Windows installer, and its checks
  xvfb openbox xdotool procps            # end to end in a real X server
  dbus at-spi2-core python3-pyatspi      # driving and reading it as assistive tools do
  orca                                   # what a screen reader says
  weston qt6-wayland                     # on a headless Wayland compositor
  xclip                                  # the monkey's hostile clipboards; reading it back under Wine
  python3-xlib                           # the driver's windows; start-up benchmark
  "${web_packages[@]}"
  chromium                               # the web page, headless
  firefox-esr                            # the web page in Firefox, headless
  webkit2gtk-driver                      # the web page in WebKit (MiniBrowser, WebKitWebDriver), under Xvfb
)

set -- "${1:-run}"
case "$1" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  *) echo "usage: $0 [run|test|web]" >&2; exit 2 ;;
esac

# node and npm run the WebAssembly tests and drive the page: Debian's, unless
# the machine has its own.
if [[ $1 != run ]] && ! { command -v node && command -v npm; } >/dev/null; then
  wanted+=(nodejs npm)
fi

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The web tests' own packages (playwright-core, selenium-webdriver,
# axe-core), exactly as the lockfile pins them; no browser is downloaded:
# they drive Debian's chromium, firefox-esr and WebKitGTK.
# The same for the CycloneDX project's validator of the release's bill of
# materials (tools/bom).
if [[ $1 == test ]]; then
  for folder in tests/web tools/bom; do
    folder=$(dirname "$0")/../$folder
    if ! cmp -s "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json"; then
      (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error &&
        cp package-lock.json node_modules/.installed-lock.json)
    fi
  done
fi
