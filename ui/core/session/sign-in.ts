// The login card's first two stages: password sign-in and the second factor.
import { errorText } from "../error-text.js";
import { errorToastText } from "../kit/index.js";
import { afterAuth } from "./establish.js";
import type { SignInFields } from "./login-card.js";
import type { SessionRuntime } from "./runtime.js";

function isRefusedByServer(error: unknown): boolean {
  const status = (error as { status?: unknown } | null)?.status;
  return typeof status === "number" && status >= 400 && status < 500;
}

/** Signs in with the card's fields; the address is stored first, so the request goes there. */
export async function submitSignIn(rt: SessionRuntime, { baseUrl, email, password }: SignInFields): Promise<void> {
  rt.card.hideError();
  rt.card.setSignInBusy(true);
  try {
    await rt.store.setBaseUrl(baseUrl.trim());
    const { twoFactor } = await rt.api.signIn(email.trim(), password);
    if (twoFactor) {
      rt.card.showStage("twofa");
      rt.card.focusCode();
    } else {
      await afterAuth(rt);
    }
  } catch (error) {
    rt.card.showError(errorToastText(error));
    // A refused password is not left in its field for the next try; a network failure keeps it.
    if (isRefusedByServer(error)) rt.card.clearPassword();
  } finally {
    rt.card.setSignInBusy(false);
  }
}

export async function submitTwoFactor(rt: SessionRuntime, code: string): Promise<void> {
  rt.card.hideError();
  rt.card.setVerifyBusy(true);
  try {
    await rt.api.verifyTotp(code.trim());
    await afterAuth(rt);
  } catch (error) {
    rt.card.showError(errorText(error));
  } finally {
    rt.card.setVerifyBusy(false);
  }
}

/** Gives up the pending second factor and returns to the password stage. */
export async function cancelTwoFactor(rt: SessionRuntime): Promise<void> {
  await rt.store.clearTwoFactor();
  rt.card.hideError();
  rt.card.showStage("login");
}
