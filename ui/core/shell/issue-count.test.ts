import { describe, expect, it, vi } from "vitest";
import { createIssueCounter, ISSUE_COUNT_INTERVAL_MS } from "./issue-count.js";

function setup(refreshCarrierStatus: (force: boolean) => unknown = () => undefined) {
  let time = 0;
  const loadBoard = vi.fn(async () => ({ data: { issues: [] } }));
  const carrier = vi.fn(refreshCarrierStatus);
  const refresh = createIssueCounter({ loadBoard, setCount: vi.fn(), refreshCarrierStatus: carrier, boardShown: () => true, now: () => time });
  return { refresh, loadBoard, carrier, advance: (ms: number) => (time += ms) };
}

describe("issue counter and carrier status", () => {
  it("refresh together at most once a minute on navigation; entering the shell forces both", () => {
    const { refresh, loadBoard, carrier, advance } = setup();
    refresh({ force: true });
    advance(ISSUE_COUNT_INTERVAL_MS - 1);
    refresh();
    expect(loadBoard).toHaveBeenCalledTimes(1);
    expect(carrier.mock.calls).toEqual([[true]]);
    advance(1);
    refresh();
    expect(loadBoard).toHaveBeenCalledTimes(2);
    expect(carrier.mock.calls).toEqual([[true], [false]]);
  });

  it.each([
    [
      "throws",
      () => {
        throw new Error("broken");
      },
    ],
    ["rejects", () => Promise.reject(new Error("offline"))],
  ])("a carrier status refresh that %s does not keep the count from loading", async (_case, failing) => {
    const { refresh, loadBoard } = setup(failing);
    refresh({ force: true });
    await Promise.resolve();
    expect(loadBoard).toHaveBeenCalledTimes(1);
  });
});
