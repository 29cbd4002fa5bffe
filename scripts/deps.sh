#!/usr/bin/env bash
# Installs the Debian 12 packages Ledgra needs to build, run and test.
# As root it installs what is missing; otherwise it prints the one apt-get line to run.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config lld
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libzip-dev zlib1g-dev libpugixml-dev libfreexl-dev
  libpq-dev postgresql-15
  qt6-base-dev libgl-dev
  xdg-utils
  libreoffice-calc-nogui
  gnumeric python3-openpyxl libxlsxwriter-dev
)
# One question to dpkg for all of them: `make run` asks it every time.
installed=" $(dpkg-query -W -f='${Package}=${Status}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/=install ok installed$//p' | tr '\n' ' ' || true) "
missing=()
for p in "${packages[@]}"; do
  [[ $installed == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages. Run as root:"
  echo "  apt-get install -y ${missing[*]}"
  exit 1
fi
