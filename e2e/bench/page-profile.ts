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
  ts: number;
  dur?: number;
  /** Thread time (CPU) of the event. */
  tdur?: number;
  tid: number;
  pid: number;
  args?: { name?: string; beginData?: { dirtyObjects?: number; totalObjects?: number } };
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

/** Each layout pass of the step: how many layout objects were dirty of how many. */
function layouts(trace: { traceEvents: TraceEvent[] }): string[] {
  return trace.traceEvents
    .filter((event) => event.name === "Layout" && event.ph === "X")
    .map((event) => `${event.args?.beginData?.dirtyObjects ?? "?"}/${event.args?.beginData?.totalObjects ?? "?"}`);
}

/** Wall time and thread (CPU) time per phase; the thread time barely moves when other work shares the machine. */
function phaseSplit(trace: { traceEvents: TraceEvent[] }): Map<string, { wall: number; cpu: number }> {
  const events = trace.traceEvents;
  const main = events.find((event) => event.name === "thread_name" && event.args?.name === "CrRendererMain");
  const totals = new Map<string, { wall: number; cpu: number }>();
  const add = (phase: string, event: TraceEvent) => {
    const total = totals.get(phase) ?? { wall: 0, cpu: 0 };
    total.wall += (event.dur ?? 0) / 1000;
    total.cpu += (event.tdur ?? 0) / 1000;
    totals.set(phase, total);
  };
  // Complete events on the main thread by start time; a phase nested in the same phase counts once.
  const open: { phase: string; end: number }[] = [];
  const timed = events
    .filter((event) => event.ph === "X" && main && event.pid === main.pid && event.tid === main.tid && PHASES[event.name])
    .sort((a, b) => a.ts - b.ts);
  for (const event of timed) {
    while (open.length > 0 && open[open.length - 1].end <= event.ts) open.pop();
    const phase = PHASES[event.name];
    if (!open.some((entry) => entry.phase === phase)) {
      add(phase, event);
      // Style and layout that script forces are counted in both.
      if (phase !== "script" && open.some((entry) => entry.phase === "script")) add(`${phase} forced by script`, event);
    }
    open.push({ phase, end: event.ts + (event.dur ?? 0) });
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
  const trace = JSON.parse((await browser.stopTracing()).toString("utf8")) as { traceEvents: TraceEvent[] };
  const phases = phaseSplit(trace);
  const figures = [...phases].map(([phase, { wall, cpu }]) => `${phase} ${wall.toFixed(1)} (${cpu.toFixed(1)})`);
  figures.push(`layout passes: ${layouts(trace).join(", ")} (dirty/total objects)`);
  console.log(`    main thread, wall (CPU) ms: ${figures.join(", ")}`);
}
