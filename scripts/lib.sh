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

# kova_build BUILD_DIR [extra cmake args...]: optimised, with line tables only (stack traces
# and sanitizer reports name files and lines; full debug info makes compiling a fifth slower
# and the build several times the size) and the common headers precompiled.
kova_build() {
  local dir="$1"; shift
  cmake -S "$KOVA_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVA_PCH=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

# kova_pack_sample BIN_DIR SHIPPED_DIR: packs the sample's bundle sources into SHIPPED_DIR, with
# the CJK font of fonts-wqy-microhei as the font bundle "UI/Font" (copied from the package at
# pack time, not kept in the repository).
kova_pack_sample() {
  local bin="$1" shipped="$2" stage
  [[ -x "$bin/kova-pack" && -d "$KOVA_ROOT/sample/bundles" ]] || return 0
  stage="$(mktemp -d)"
  cp -r "$KOVA_ROOT/sample/bundles/." "$stage/"
  local font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  if [[ -f "$font" ]]; then
    mkdir -p "$stage/UI/Font"
    cp "$font" "$stage/UI/Font/Font.ttc"
  fi
  "$bin/kova-pack" "$stage" "$shipped"
  rm -rf "$stage"
}

# kova_start_devserver BIN_DIR [kova-devserver options...]: starts the sample's local services
# (host/devserver) in the background with the sample's signing settings, stopped when the
# calling script exits; their lines go to standard output, "[devserver] " first. Returns once
# they listen (at most about 60 s: the diff package is packed first).
kova_start_devserver() {
  local bin="$1"; shift
  local ready
  ready="$(mktemp -u)"
  "$bin/kova-devserver" --signing "$KOVA_ROOT/sample/signing.json" --ready-file "$ready" "$@" &
  devserver_pid=$!
  trap 'kill "$devserver_pid" 2>/dev/null || true; wait "$devserver_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 600); do
    [[ -f "$ready" ]] && { rm -f "$ready"; return 0; }
    kill -0 "$devserver_pid" 2>/dev/null || { echo "kova-devserver did not start" >&2; return 1; }
    sleep 0.1
  done
  echo "kova-devserver did not get ready" >&2
  return 1
}
