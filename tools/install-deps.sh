#!/usr/bin/env bash
# Installs the Debian packages that are missing for building and running
# Sumora ("run"), for building it and running every test suite ("test"), or
# for building the web site ("web"), or for the end-to-end run of a program
# installed from its package ("e2e"). With --print it installs nothing and
# prints the names, a line each (for a new root of this machine's release).
#
# The names are those of the machine's Debian release (12 or 13 so far). The
# one that differs between them is LLVM's version, which the WebAssembly
# build and the fuzzers take from the release's default clang: clang-14 on
# Debian 12, clang-19 on Debian 13.
set -euo pipefail

print_only=0 packages_only=0
while [[ ${1:-} == --* ]]; do
  case "$1" in
    --print) print_only=1 ;;
    --packages-only) packages_only=1 ;;  # no npm packages (a new root has no tree)
    *) break ;;
  esac
  shift
done

# LLVM's major version: what the release's "clang" package depends on.
llvm_version() {
  apt-cache show --no-all-versions clang 2>/dev/null |
    sed -n 's/^Depends:.*\<clang-\([0-9][0-9]*\)\>.*/\1/p' | head -n 1
}
llvm=$(llvm_version)
if [[ -z $llvm ]]; then
  # A new machine or root may have no package lists yet.
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  llvm=$(llvm_version)
  [[ -n $llvm ]] || { echo "install-deps: apt knows no clang package: which LLVM to use is unknown" >&2; exit 1; }
fi

run_packages=(cmake g++ make qt6-base-dev fonts-dejavu-core)
# The site: the engine and calculator for WebAssembly (binaryen's wasm-opt,
# which clang runs on each module it links), and node to write the page at
# build time.
web_packages=(cmake "clang-$llvm" "lld-$llvm" "llvm-$llvm" wasi-libc "libc++-$llvm-dev-wasm32" "libc++abi-$llvm-dev-wasm32"
  "libclang-rt-$llvm-dev-wasm32" binaryen python3)
# The end-to-end run (tests/e2e/e2e.sh) beside the program it drives.
e2e_packages=(
  xvfb openbox xdotool procps            # end to end in a real X server
  dbus at-spi2-core python3-pyatspi      # driving and reading it as assistive tools do
  orca                                   # what a screen reader says
  xclip                                  # the monkey's hostile clipboards; reading it back under Wine
  python3-xlib                           # the driver's windows; start-up benchmark
)
test_packages=(
  "${run_packages[@]}"
  libgtest-dev libbenchmark-dev          # unit tests, benchmarks
  libboost-dev                           # exact tails for the accuracy sweep
  clang "libclang-rt-$llvm-dev"          # libFuzzer targets
  locales                                # the decimal-comma locale run
  python3                                # the engine grid check against the transcribed steps
  desktop-file-utils appstream           # desktop entry and metainfo validators
  python3-pil                            # the pictures and icons drawn again and compared with those committed
  binutils-mingw-w64-x86-64 dpkg-dev     # Windows resource check, Debian package
  fakeroot                               # tools/release.sh packs under it when not root
  osslsigncode gpg gpg-agent openssl     # tools/release.sh signs with them; the release check makes throwaway keys
  p7zip-full strace                      # the release check: the installer's Sumora.exe; every command line it ran
  lintian                                # the package against Debian policy
  devscripts                             # hardening-check on the packaged program
  g++-mingw-w64-x86-64 googletest wine64 # Sumora built for Windows, its tests under Wine
  fonts-wine                             # the faces Windows programs expect (Tahoma), for Wine
  ninja-build patch xz-utils             # the static Qt for Windows, built from Debian's source
  nsis file python3-pefile               # the Windows installer, and its checks
  "${e2e_packages[@]}"
  weston qt6-wayland                     # on a headless Wayland compositor
  "${web_packages[@]}"
  chromium                               # the web page, headless
  firefox-esr                            # the web page in Firefox, headless
  webkit2gtk-driver                      # the web page in WebKit (MiniBrowser, WebKitWebDriver), under Xvfb
  mmdebstrap                             # a fresh root of Debian 13 for its suites (tools/in-debian.sh)
)

set -- "${1:-run}"
case "$1" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  e2e) wanted=("${e2e_packages[@]}") ;;
  *) echo "usage: $0 [--print|--packages-only] [run|test|web|e2e]" >&2; exit 2 ;;
esac

# node and npm run the WebAssembly tests and drive the page: Debian's, unless
# the machine has its own.
if [[ $1 == test || $1 == web ]] && ! { command -v node && command -v npm; } >/dev/null; then
  wanted+=(nodejs npm)
fi

if ((print_only)); then
  printf '%s\n' "${wanted[@]}"
  exit 0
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

# The packages that drive the web page (playwright-core, selenium-webdriver,
# axe-core, pa11y, jsdom), exactly as the lockfile at the top of the tree
# pins them, for its tests (tests/web), its benchmark and the screenshot
# tool alike; no browser is downloaded: they drive Debian's chromium,
# firefox-esr and WebKitGTK (pa11y's puppeteer is told so by
# .puppeteerrc.cjs, and here). The same for the CycloneDX project's
# validator of the release's bill of materials (tools/bom).
if [[ $1 == test ]] && ((!packages_only)); then
  for folder in . tools/bom; do
    folder=$(dirname "$0")/../$folder
    if ! cmp -s "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json"; then
      (cd "$folder" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error &&
        cp package-lock.json node_modules/.installed-lock.json)
    fi
  done
fi
