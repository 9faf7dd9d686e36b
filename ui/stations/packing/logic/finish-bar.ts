// The fixed finish bar of the pack view: progress ring, its texts, the one primary button and the
// step bar.
import type { PackProgress } from "./pack-lines.js";

export const RING_CIRCUMFERENCE = 107;
export const RING_RADIUS = 17;

export interface FinishBarTexts {
  ringOffset: number;
  pctText: string;
  countText: string;
  subline: string;
}

export function finishBarTexts(progress: PackProgress, openPointCount: number): FinishBarTexts {
  const subline =
    progress.rest > 0 ? "Scanfeld ist aktiv — einfach scannen" : openPointCount > 0 ? "Offene Punkte — Abschluss nur mit Begründung" : "Alles vollständig";
  return {
    ringOffset: Math.round(RING_CIRCUMFERENCE - (RING_CIRCUMFERENCE * progress.pct) / 100),
    pctText: `${progress.pct}%`,
    countText: `${progress.packed} von ${progress.total} Artikeln gepackt`,
    subline,
  };
}

export interface LabelButtonLook {
  text: string;
  warning: boolean;
}

/** An override is a conscious act, not a habit: with open points and no hard block the button warns. */
export function labelButtonLook(openPointCount: number, hardBlock: boolean): LabelButtonLook {
  return openPointCount > 0 && !hardBlock
    ? { text: "⚠ Trotz offener Punkte abschließen", warning: true }
    : { text: "⎙ Label erstellen & abschließen", warning: false };
}

export type StepState = "done" | "active" | "todo";

export const STEP_LABELS = ["Artikel packen", "Paket & Versandweg", "Label drucken"] as const;

export interface StepInput {
  allPacked: boolean;
  /** The label gate passes and nothing is open. */
  routeReady: boolean;
  hasLabel: boolean;
}

export function stepStates({ allPacked, routeReady, hasLabel }: StepInput): [StepState, StepState, StepState] {
  const pack: StepState = allPacked || hasLabel ? "done" : "active";
  const route: StepState = hasLabel || (allPacked && routeReady) ? "done" : allPacked ? "active" : "todo";
  const label: StepState = hasLabel ? "done" : allPacked && routeReady ? "active" : "todo";
  return [pack, route, label];
}

export const STEP_DONE_MARK = "✓";
export const KEY_HINTS = [
  { key: "F2", text: " nächster Auftrag  " },
  { key: "Enter", text: " abschließen, wenn vollständig" },
] as const;
