#!/usr/bin/env bash
# Serves build/web/ (made by scripts/build-web.sh) on 127.0.0.1 for a person to try: open the address it
# prints in a browser, with a phone's emulation for touch. The address counts as secure, so the page
# installs and keeps its offline copy as it would from a real server.
#   serve-web.sh [PORT]   default 8080
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8080}
[[ -f "$root/build/web/index.html" ]] || { echo "serve-web: no build/web/ yet; run scripts/build-web.sh" >&2; exit 1; }
echo "serve-web: http://127.0.0.1:$port/" >&2
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web"
