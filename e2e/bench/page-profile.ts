// Where the time of one step in a Chromium page goes: a V8 CPU profile (self time per function,
// inclusive time of named functions) and a trace of the renderer's main thread (script, style,
// layout, paint). For benchmarks that want the split printed next to their figures.
import type { Browser, CDPSession, Page } from "playwright-core";

interface CallFrame {
  functionName: string;
  url: string;
  lineNumber: number;
}
interface ProfileNode {
  id: number;
  callFrame: CallFrame;
  children?: number[];
}
interface CpuProfile {
  nodes: ProfileNode[];
  samples: number[];
  timeDeltas: number[];
}
interface TraceEvent {
  name: string;
  ph: string;
  dur?: number;
  tid: number;
  pid: number;
  args?: { name?: string; beginData?: { stackTrace?: unknown } };
}

/** Renderer main-thread phases summed over the step (nested events of the same kind counted once). */
const PHASES: Record<string, string> = {
  FunctionCall: "script",
  EventDispatch: "script",
  EvaluateScript: "script",
  FireAnimationFrame: "script",
  UpdateLayoutTree: "style",
  Layout: "layout",
  PrePaint: "paint",
  Paint: "paint",
  Layerize: "paint",
  UpdateLayer: "paint",
  Commit: "paint",
};

const TRACE_CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.execute"];

const label = (frame: CallFrame) => `${frame.functionName || "(anonymous)"} ${frame.url.replace(/^.*?\/\/[^/]+\//, "")}:${frame.lineNumber + 1}`;

function cpuSplit(profile: CpuProfile, named: readonly string[]): { self: [string, number][]; inclusive: [string, number][] } {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map<number, number>();
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id);
  const self = new Map<string, number>();
  const inclusive = new Map<string, number>(named.map((name) => [name, 0]));
  profile.samples.forEach((id, i) => {
    const ms = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    const frame = byId.get(id)!.callFrame;
    self.set(label(frame), (self.get(label(frame)) ?? 0) + ms);
    const seen = new Set<string>();
    for (let at: number | undefined = id; at !== undefined; at = parent.get(at)) {
      const name = byId.get(at)!.callFrame.functionName;
      if (inclusive.has(name) && !seen.has(name)) {
        seen.add(name);
        inclusive.set(name, inclusive.get(name)! + ms);
      }
    }
  });
  const top = [...self].filter(([name]) => !name.startsWith("(idle)")).sort((a, b) => b[1] - a[1]);
  return { self: top.slice(0, 12), inclusive: [...inclusive] };
}

function phaseSplit(trace: { traceEvents: TraceEvent[] }): Record<string, number> {
  const events = trace.traceEvents;
  const main = events.find((event) => event.name === "thread_name" && event.args?.name === "CrRendererMain");
  const totals: Record<string, number> = {};
  // Complete events on the main thread, sorted by start: a phase nested in the same phase is skipped.
  const open: { phase: string; end: number }[] = [];
  const timed = events
    .filter((event) => event.ph === "X" && main && event.pid === main.pid && event.tid === main.tid && PHASES[event.name])
    .sort((a, b) => (a as unknown as { ts: number }).ts - (b as unknown as { ts: number }).ts);
  for (const event of timed) {
    const ts = (event as unknown as { ts: number }).ts;
    while (open.length > 0 && open[open.length - 1].end <= ts) open.pop();
    const phase = PHASES[event.name];
    const end = ts + (event.dur ?? 0);
    const nestedInSame = open.some((entry) => entry.phase === phase);
    if (!nestedInSame) {
      totals[phase] = (totals[phase] ?? 0) + (event.dur ?? 0) / 1000;
      // Style and layout forced from script are counted in both; subtract them from script.
      if (phase !== "script" && open.some((entry) => entry.phase === "script"))
        totals[`${phase} forced by script`] = (totals[`${phase} forced by script`] ?? 0) + (event.dur ?? 0) / 1000;
    }
    open.push({ phase, end });
  }
  return totals;
}

/**
 * Profiles `step` twice, undone in between (a CPU profile, then a trace, so neither skews the
 * other), and prints the split with the inclusive time of the `named` functions.
 */
export async function printProfile(
  browser: Browser,
  page: Page,
  cdp: CDPSession,
  { step, undo }: { step: () => Promise<void>; undo: () => Promise<void> },
  named: readonly string[],
): Promise<void> {
  await undo();
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  await cdp.send("Profiler.start");
  await step();
  const { profile } = (await cdp.send("Profiler.stop")) as unknown as { profile: CpuProfile };
  const { self, inclusive } = cpuSplit(profile, named);
  console.log(`    inclusive: ${inclusive.map(([name, ms]) => `${name} ${ms.toFixed(1)}`).join(", ")}`);
  console.log(`    self time: ${self.map(([name, ms]) => `${name} ${ms.toFixed(1)}`).join("; ")}`);
  await undo();
  await browser.startTracing(page, { categories: TRACE_CATEGORIES });
  await step();
  const phases = phaseSplit(JSON.parse((await browser.stopTracing()).toString("utf8")));
  console.log(
    `    main thread: ${Object.entries(phases)
      .map(([phase, ms]) => `${phase} ${ms.toFixed(1)}`)
      .join(", ")} (ms)`,
  );
}
