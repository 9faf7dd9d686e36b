#!/usr/bin/env bash
# Starts the station with the simulated server and its demo data: the window where
# there is a display, otherwise the browser mode at the simulated server's address.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
ADDRESS="http://127.0.0.1:5173"

cd "$ROOT"
node "$ROOT/tools/build-ui.mjs" --out "$BUILD_DIR/www" >/dev/null
npx tsx devserver/main.ts --www "$BUILD_DIR/www" &
DEVSERVER=$!
trap 'kill $DEVSERVER 2>/dev/null || true' EXIT

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  WMS_API_BASE_URL="$ADDRESS" "$BUILD_DIR/quarlon_wms"
else
  echo
  echo "Kein Display gefunden: das Fenster kann hier nicht öffnen."
  echo "Die Station läuft im Browser-Modus unter $ADDRESS/ (Beenden mit Strg+C)."
  echo "Für das Fenster ohne Bildschirm: xvfb-run -a scripts/start.sh"
  wait "$DEVSERVER"
fi
