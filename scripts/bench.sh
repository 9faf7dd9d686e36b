#!/usr/bin/env bash
# Benchmarks: figures printed, nothing asserted.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$ROOT"

echo "== asset lookup and decompression per request"
"$BUILD_DIR/native/bench/asset_bench" --benchmark_min_time=0.2
echo "== scanner decisions per key press"
npx tsx ui/core/scanner/scanner.bench.ts
echo "== request limiter bookkeeping per request (requests/s = hz x 1000)"
npx vitest bench --run ui/core/net/limiter.bench.ts
echo "== 200 order change events for 150 orders: requests and time to the last order"
npx tsx e2e/bench/order-events.ts
echo "== pack queue with 10,000 open orders in Chromium: load, filter/facet/sort changes, rows drawn, memory, a burst of 500 changes"
npx tsx e2e/bench/pack-queue.ts
echo "== cold start and memory: desktop program beside Chromium"
npx tsx e2e/bench/startup-memory.ts 5
echo "== 1200 x 1800 PNG label to a 4x6 PDF in Chromium: time and size against the raw samples"
npx tsx e2e/bench/png-label-pdf.ts
echo "== scale reading latency: last byte on the pseudo-terminal to the frame in the page"
npx tsx e2e/bench/scale-latency.ts
echo "== weight at the packing table: last byte on the pseudo-terminal to the value in the weight card's field"
npx tsx e2e/bench/pack-weight.ts
echo "== pack view, order of 200 lines in Chromium: last key of a scanner burst to the ticked row painted"
npx tsx e2e/bench/pack-scan.ts
echo "== pack view, order of 200 lines in the desktop window under Xvfb: last key of a scanner burst to the ticked row painted"
npx tsx e2e/bench/desktop-pack-scan.ts
echo "== label at the packing table in Chromium: key press to booking sent, answer to print job handed on (server left out)"
npx tsx e2e/bench/label-time.ts
