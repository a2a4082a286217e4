# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
# Sourced, not run. KOVA_ROOT is the repository root.

KOVA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# kova_install_packages [LIST]: the packages of LIST (default scripts/debian-packages.txt).
kova_install_packages() {
  local list="${1:-$KOVA_ROOT/scripts/debian-packages.txt}"
  local missing=() pkg
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done < "$list"
  ((${#missing[@]} == 0)) && return 0
  echo "installing: ${missing[*]}"
  local sudo=()
  [[ "$(id -u)" -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# kova_build BUILD_DIR [extra cmake args...]
kova_build() {
  local dir="$1"; shift
  cmake -S "$KOVA_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
