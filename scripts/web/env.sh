# shellcheck shell=bash
# Sourced by the web scripts: points emscripten at a writable configuration
# and cache, so Debian's frozen system cache is never written to.
# ORCHARD_WEB_CACHE (default ~/.cache/orchard-web) holds everything the web
# build keeps between runs: emscripten's system libraries, the Debian source
# packages and the dependency prefix built from them.

ORCHARD_WEB_CACHE="${ORCHARD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orchard-web}"
mkdir -p "$ORCHARD_WEB_CACHE"

orchard_web_have_toolchain() {
  command -v emcc >/dev/null 2>&1 && [ -f /usr/share/emscripten/.emscripten ]
}

orchard_web_configure_emscripten() {
  local config="$ORCHARD_WEB_CACHE/emscripten.config"
  # Debian's packaged config freezes the cache in /usr; a private copy lets
  # the first build write emscripten's system libraries into our cache.
  sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' \
    -e '/^CACHE *=/d' /usr/share/emscripten/.emscripten >"$config.tmp"
  # The packaged file ends without a newline.
  printf "\nCACHE = '%s'\n" "$ORCHARD_WEB_CACHE/emcache" >>"$config.tmp"
  mv "$config.tmp" "$config"
  export EM_CONFIG="$config"
  # Debian's node does not find node-acorn, which emscripten's JS tools need.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
}
