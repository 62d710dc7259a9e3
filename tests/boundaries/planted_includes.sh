#!/usr/bin/env bash
# The boundary check must fail on each kind of crossing include and pass on a clean tree.
set -u
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine/core" "$tree/sdk/ads" "$tree/game/base" "$tree/game/progression" "$tree/game/ui" \
  "$tree/game/services" "$tree/game/run" "$tree/game/scene"
printf '#include "engine/core/Log.h"\n#include <vector>\n' >"$tree/engine/core/Fine.h"
printf '#include "engine/core/Log.h"\n' >"$tree/sdk/ads/Fine.cpp"
printf '#include "engine/core/Log.h"\n' >"$tree/game/base/Fine.h"
printf '#include "game/base/Fine.h"\n' >"$tree/game/progression/Fine.h"
printf '#include "game/progression/Fine.h"\n#include "game/services/Fine.h"\n' >"$tree/game/ui/Fine.h"
printf '#include "game/progression/Fine.h"\n' >"$tree/game/services/Fine.h"
printf '#include "sdk/ads/Fine.h"\n#include <nlohmann/json.hpp>\n#include "game/ui/Fine.h"\n' >"$tree/game/run/Fine.cpp"
printf '#include "game/run/Fine.h"\n#include "game/ui/Fine.h"\n' >"$tree/game/scene/Fine.cpp"
"$check" "$tree" >/dev/null || { echo "a clean tree was refused"; exit 1; }

fail=0
plant() {  # file, line, expected message
  mkdir -p "$(dirname "$tree/$1")"
  printf '%s\n' "$2" >"$tree/$1"
  out=$("$check" "$tree")
  if [ $? -ne 1 ] || ! grep -qF "$3" <<<"$out" || ! grep -qF "$1" <<<"$out"; then
    echo "not refused: $2 in $1 (got: $out)"
    fail=1
  fi
  rm "$tree/$1"
  rmdir "$(dirname "$tree/$1")" 2>/dev/null
}
plant engine/core/Bad.h '#include "game/run/Fine.h"' "engine/ includes game/"
plant engine/core/Bad.cpp '#include "sdk/ads/Fine.h"' "engine/ includes game/, sdk/"
plant sdk/ads/Bad.cpp '#include "game/run/Fine.h"' "sdk/ includes game/"
plant sdk/ads/Bad.h '#include <curl/curl.h>' "sdk/ includes a library"
plant game/run/Bad.cpp '#include <SDL.h>' "game/ includes a library"
plant game/run/Bad.h '#include <btBulletDynamicsCommon.h>' "game/ includes a library"
plant game/base/Bad.h '#include "game/ui/Fine.h"' "game/base includes a floor above it"
plant game/progression/Bad.cpp '#include "game/ui/Fine.h"' "progression includes ui"
plant game/services/Bad.cpp '#include "game/ui/Fine.h"' "services includes ui"
plant game/ui/Bad.cpp '#include "game/run/Fine.h"' "a feature includes a floor above it"
plant game/run/Bad.h '#include "game/scene/Fine.h"' "game/run includes a floor above it"
plant game/extra/Bad.h '#include "game/base/Fine.h"' "game/extra has no floor"
exit $fail
