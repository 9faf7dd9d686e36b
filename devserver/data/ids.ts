// Deterministic record ids in the canonical UUID form, so demo data and tests can
// name records directly. The first group names the domain, the last the record.
const DOMAINS = {
  tenant: 0x1,
  user: 0x2,
  organization: 0x3,
  warehouse: 0x4,
  shop: 0x5,
  order: 0x6,
  product: 0x7,
  variant: 0x8,
  stockDocument: 0x9,
  stockMovement: 0xa,
  setItem: 0xb,
  hold: 0xc,
  loadUnit: 0xd,
  pickTask: 0xe,
} as const;

export type IdDomain = keyof typeof DOMAINS;

export function demoId(domain: IdDomain, n: number): string {
  const head = DOMAINS[domain].toString(16).padStart(8, "0");
  return `${head}-0000-4000-8000-${n.toString(16).padStart(12, "0")}`;
}
