// The rows of the drawn list: plain rows in sorted order, or with identical single-article orders
// bundled under one header so that they are packed in one go.
import type { QueueFact } from "./queue-fact.js";

export interface BundleHeader {
  kind: "bundle";
  sku: string;
  title: string;
  count: number;
  units: number;
}

export interface OrderRow {
  kind: "order";
  fact: QueueFact;
  /** A member of the bundle right above it. */
  grouped: boolean;
}

export type QueueEntry = BundleHeader | OrderRow;

export function plainEntries(facts: readonly QueueFact[]): QueueEntry[] {
  return facts.map((fact) => ({ kind: "order", fact, grouped: false }));
}

function bundleKey(fact: QueueFact): string | null {
  return fact.positions === 1 && fact.singleSku ? fact.singleSku : null;
}

/**
 * Single-article orders of the same SKU become a header where the first of them stands, followed
 * by all of them (later members move up); groups of one and everything else stay in sorted order.
 */
export function bundleEntries(facts: readonly QueueFact[]): QueueEntry[] {
  const groups = new Map<string, QueueFact[]>();
  for (const fact of facts) {
    const key = bundleKey(fact);
    if (key === null) continue;
    const members = groups.get(key);
    if (members) members.push(fact);
    else groups.set(key, [fact]);
  }
  const entries: QueueEntry[] = [];
  for (const fact of facts) {
    const key = bundleKey(fact);
    const members = key === null ? undefined : groups.get(key);
    if (!members || members.length < 2) {
      entries.push({ kind: "order", fact, grouped: false });
    } else if (members[0] === fact) {
      const units = members.reduce((sum, member) => sum + member.units, 0);
      entries.push({ kind: "bundle", sku: key as string, title: fact.firstTitle || (key as string), count: members.length, units });
      for (const member of members) entries.push({ kind: "order", fact: member, grouped: true });
    }
  }
  return entries;
}
