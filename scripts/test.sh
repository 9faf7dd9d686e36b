#!/usr/bin/env bash
# Runs every test: C++ formatting, native (ctest), type checks, lint and TypeScript formatting,
# station application and simulated server (vitest), then the browser and desktop end-to-end tests.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

cd "$ROOT"
echo "== C++ formatting (clang-format)"
find native \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
echo "== native tests"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j 2
echo "== type check, and the pure rules without the DOM"
npx tsc -p tsconfig.json
npx tsc -p tsconfig.logic.json
echo "== lint and module boundaries (ESLint), TypeScript formatting (Prettier)"
npx eslint ui devserver e2e
npx prettier --check .
echo "== station application and simulated server"
npx vitest run
echo "== end-to-end: Chromium and the desktop executable"
npx vitest run --config e2e/vitest.config.ts
