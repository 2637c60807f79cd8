#!/usr/bin/env bash
# Installs the Debian packages the catalogue needs, when any of them is
# missing: by default every group (what ./run and ./test need), or only the
# groups named (build, run, test).
#
#   scripts/deps.sh [build] [run] [test]
#   scripts/deps.sh --list [GROUP...]    prints the packages, one a line
set -euo pipefail

# What the build needs: the compilers and build tools, and the development
# files of every library the program links.
BUILD=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev
  qt6-base-dev qt6-webengine-dev qt6-pdf-dev qt6-multimedia-dev
  # Draws the application icon from its SVG at the icon theme's fixed sizes.
  qt6-svg-dev
  libcurl4-openssl-dev libssl-dev libarchive-dev libxlsxwriter-dev libpugixml-dev
  # The demo data generator writes its GIF pictures through giflib.
  libgif-dev
  # The print system: jobs go to CUPS, PDF files are joined page by page.
  libcups2-dev libqpdf-dev
  # The demo data generator draws its pictures and documents in these fonts.
  fonts-dejavu-core fonts-liberation2
)

# What the program needs to run beyond the libraries it links (a package's
# dependencies on those come from the libraries themselves): the fonts its
# pages and reports are drawn in, Qt's SVG icon engine (a plug-in) for its
# window icon, and the virtual display ./run starts it on where there is no
# desktop session.
RUN=(
  fonts-dejavu-core fonts-liberation2 libqt6svg6
  xvfb xauth
)

# What the tests need beyond the build: the test libraries, and the real
# peers and readers they check the program against.
TEST=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # FTP servers (plain, and vsftpd over TLS), an SMTP sink, a workbook reader,
  # a PDF reader, an archiver (hostile test archives), openssl for the test
  # servers' certificates, and a sendmail-compatible mail transport.
  python3 python3-pyftpdlib vsftpd openssl python3-aiosmtpd python3-openpyxl poppler-utils libarchive-tools msmtp
  # Kills a save between its write and its rename, in the pick-list test.
  strace
  # A private print system of the printing tests: cupsd with its filters
  # (a PostScript printer with a duplex unit on a file), lpadmin, and ipptool
  # to read the jobs back.
  cups cups-client cups-filters cups-ipp-utils
  # The validators of the installed desktop entry and software-centre entry,
  # and the reader of the manual pages.
  desktop-file-utils appstream man-db
  # Answers the installed program's messages on a virtual display.
  xdotool
  # Lets the test of ./run rebuild a fresh copy of the tree from the compiler
  # cache.
  ccache git
)

list=false
if [ "${1:-}" = "--list" ]; then
  list=true
  shift
fi
[ $# -eq 0 ] && set -- build run test
PACKAGES=()
declare -A named=()
for group in "$@"; do
  case "$group" in
    build) group_packages=("${BUILD[@]}") ;;
    run) group_packages=("${RUN[@]}") ;;
    test) group_packages=("${TEST[@]}") ;;
    *) echo "scripts/deps.sh: unknown group $group (build, run or test)" >&2; exit 2 ;;
  esac
  for p in "${group_packages[@]}"; do
    [ -n "${named[$p]:-}" ] && continue
    named[$p]=1
    PACKAGES+=("$p")
  done
done
if $list; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
