#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and runs it: in a window where a
# display exists, headless otherwise. Extra arguments go to the game
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target dorivuraver
exec ./build/src/dorivuraver "$@"
