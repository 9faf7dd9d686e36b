// The queue's stages keep their last result while their inputs are the same values: a filter change
// over 10,000 orders must not redo the work of the stages before it.

/**
 * A holder for the last result of one stage: `kept(key, compute)` computes anew only when an entry
 * of `key` is not the same value (Object.is) as in the last call.
 */
export function keepLast<R>(): (key: readonly unknown[], compute: () => R) => R {
  let lastKey: readonly unknown[] | null = null;
  let last: R;
  return (key, compute) => {
    if (lastKey === null || lastKey.length !== key.length || key.some((entry, i) => !Object.is(entry, lastKey![i]))) {
      last = compute();
      lastKey = key;
    }
    return last;
  };
}
