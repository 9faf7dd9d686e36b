// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { RELOAD_NOTICE_KEY, showNoticesFromBeforeReload, toastAcrossReload } from "./reload-notice.js";
import { toastTexts } from "./session.fixture.js";

afterEach(() => {
  document.body.replaceChildren();
  sessionStorage.clear();
});

/** What a reload leaves: the same page storage, an empty document. */
function reloadPage(): void {
  document.body.replaceChildren();
}

describe("messages told just before a reload", () => {
  it("are shown before the reload and once more after it, then never again", () => {
    toastAcrossReload("Wechsle zu Nordlicht Versand GmbH …", { type: "ok", timeout: 1500 });
    toastAcrossReload("Sitzungszustand nicht auflösbar", { type: "error", title: "Abmeldung fehlgeschlagen", timeout: 1500 });
    expect(toastTexts()).toHaveLength(2);

    reloadPage();
    showNoticesFromBeforeReload();
    expect(toastTexts()).toEqual(["Wechsle zu Nordlicht Versand GmbH …", "Abmeldung fehlgeschlagen: Sitzungszustand nicht auflösbar"]);

    reloadPage();
    showNoticesFromBeforeReload();
    expect(toastTexts()).toEqual([]);
  });

  it.each([["not json"], ['{"message":"x"}'], ['[{"text":"x"}, 7, null]']])("ignores a kept value that cannot be read: %s", (kept) => {
    sessionStorage.setItem(RELOAD_NOTICE_KEY, kept);
    showNoticesFromBeforeReload();
    expect(toastTexts()).toEqual([]);
    expect(sessionStorage.getItem(RELOAD_NOTICE_KEY)).toBeNull();
  });

  it("still shows the message when there is no page storage", () => {
    toastAcrossReload("Wechsle zu Demo …", { type: "ok" }, null);
    expect(toastTexts()).toEqual(["Wechsle zu Demo …"]);
  });
});
