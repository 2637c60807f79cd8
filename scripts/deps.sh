#!/usr/bin/env bash
# Installs the Debian packages the catalogue needs to build, test and run,
# when any of them is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev
  qt6-base-dev qt6-webengine-dev qt6-pdf-dev qt6-multimedia-dev
  # Draws the application icon from its SVG at the icon theme's fixed sizes.
  qt6-svg-dev
  libcurl4-openssl-dev libssl-dev libarchive-dev libxlsxwriter-dev libpugixml-dev
  # The demo data generator writes its GIF pictures through giflib.
  libgif-dev
  # The print system: jobs go to CUPS, PDF files are joined page by page.
  libcups2-dev libqpdf-dev
  fonts-dejavu-core fonts-liberation2 xvfb xauth
  # Real peers and readers of the tests: FTP servers (plain, and vsftpd over
  # TLS), an SMTP sink, a workbook reader, a PDF reader, an archiver (hostile
  # test archives), and openssl for the test servers' certificates.
  python3 python3-pyftpdlib vsftpd openssl python3-aiosmtpd python3-openpyxl poppler-utils libarchive-tools msmtp
  # Kills a save between its write and its rename, in the pick-list test.
  strace
  # A private print system of the printing tests: cupsd with its filters
  # (a PostScript printer with a duplex unit on a file), lpadmin, and ipptool
  # to read the jobs back.
  cups cups-client cups-filters cups-ipp-utils
  # The validators of the installed desktop entry and software-centre entry.
  desktop-file-utils appstream
)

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
