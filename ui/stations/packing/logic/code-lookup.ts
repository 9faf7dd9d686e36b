// Looking scanned codes up once per view: real answers (a variant, or the certainty that there is
// none) are kept per lower-cased code; a failed lookup is never kept, so one network hiccup does
// not turn the right article into a foreign one for the rest of the order. Concurrent lookups of
// the same code share one request.
import { exactVariantMatch, type ExactMatch } from "../../../core/variants/logic/variant-match.js";
import { successData, type Answer, type FetchBarcodes, type VariantRecord } from "../../../core/variants/logic/variant-record.js";
import { isRecord } from "../../../core/records.js";

export type CodeLookup = ExactMatch<VariantRecord>;

export class CodeLookupCache<T extends { status: string }> {
  private readonly answers = new Map<string, T>();
  private readonly running = new Map<string, Promise<T>>();

  /** The kept answer for the code, or undefined. */
  peek(code: string): T | undefined {
    return this.answers.get(keyOf(code));
  }

  /** The kept answer, else the running lookup, else a new one; `load` may fail or answer "failed". */
  lookup(code: string, load: () => Promise<T>, failed: T): Promise<T> {
    const key = keyOf(code);
    const known = this.answers.get(key);
    if (known) return Promise.resolve(known);
    const running = this.running.get(key);
    if (running) return running;
    const next = load()
      .catch(() => failed)
      .then((answer) => {
        this.running.delete(key);
        if (answer.status !== "failed") this.answers.set(key, answer);
        return answer;
      });
    this.running.set(key, next);
    return next;
  }

  clear(): void {
    this.answers.clear();
    this.running.clear();
  }
}

function keyOf(code: string): string {
  return code.trim().toLowerCase();
}

export const LOOKUP_FAILED: CodeLookup = { status: "failed" };

export interface VariantLookupCalls {
  /** GET /api/product-variants with `search` = code and `perPage` = "5". */
  searchVariants: (code: string) => Promise<Answer>;
  fetchBarcodes: FetchBarcodes;
}

/** The variant list of a search answer, or null for an answer that is none. */
export function searchItems(answer: Answer): VariantRecord[] | null {
  const items = successData(answer)?.items;
  if (!Array.isArray(items)) return null;
  return items.filter((item): item is VariantRecord => isRecord(item) && typeof item.id === "string" && item.id.trim() !== "");
}

/** Exactly one variant for the code, none, or "failed" when an answer could not be had. */
export async function lookUpCodeVariant(code: string, calls: VariantLookupCalls): Promise<CodeLookup> {
  if (code.trim() === "") return { status: "none" };
  try {
    const items = searchItems(await calls.searchVariants(code.trim()));
    if (items === null) return LOOKUP_FAILED;
    return await exactVariantMatch(items, code.trim(), calls.fetchBarcodes);
  } catch {
    return LOOKUP_FAILED;
  }
}

/** The product of a found variant, as text, or null. */
export function lookupProductId(lookup: CodeLookup): string | null {
  if (lookup.status !== "found") return null;
  const id = lookup.variant.product_id ?? lookup.variant.productId;
  return typeof id === "string" && id.trim() !== "" ? id.trim() : null;
}

export function lookupVariantId(lookup: CodeLookup | undefined): string | null {
  return lookup?.status === "found" ? lookup.variant.id.trim() : null;
}
