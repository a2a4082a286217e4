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

# kova_start_update_responder BIN_DIR: until the sample brings its own services, a loopback
# stand-in answers the update check ("nothing to update") and the event-log posts on the sample
# configuration's port 18080. It runs in the background and is stopped when the calling script
# exits; the call returns once the port answers (at most about 2 s).
kova_start_update_responder() {
  local bin="$1"
  [[ -x "$bin/kova-update-responder" ]] || return 0
  "$bin/kova-update-responder" --port 18080 >/dev/null 2>&1 &
  responder_pid=$!
  trap 'kill "$responder_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 20); do
    (exec 3<>/dev/tcp/127.0.0.1/18080) 2>/dev/null && break
    sleep 0.1
  done
}
