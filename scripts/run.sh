#!/usr/bin/env bash
# Sets up, builds and starts the window program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target brevanta brevanta-cli
exec ./build/linux/bin/brevanta "$@"
