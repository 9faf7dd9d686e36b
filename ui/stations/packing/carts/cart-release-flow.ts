// Releasing the unloaded cart ("Status → frei"); with unpacked orders only as a confirmed exception.
import type { Api } from "../../../core/api/api.js";
import { confirmModal, errorToast, toast } from "../../../core/kit/index.js";
import type { ViewContext } from "../../../core/shell/view-contract.js";
import { endCartContext, type CartJob } from "./cart-job.js";
import { forgetReadyCart } from "./ready-carts.js";
import { blockedToastText, exceptionText, RELEASE_TEXTS, releaseState, releaseSteps, runReleaseSteps, unpackedOrderNumbers } from "./logic/cart-release.js";

export interface FinishCartEnv {
  api: Api;
  /** The saved cart job is discarded once the cart is free. */
  clearSavedJob(): void;
}

/** Frees the cart; true when it was released (the start view is shown then). */
export async function finishCart(ctx: ViewContext, job: CartJob, { exception }: { exception: boolean }, env: FinishCartEnv): Promise<boolean> {
  const state = releaseState(job.entries);
  if (state.open > 0) {
    if (!exception) {
      toast(blockedToastText(state), { type: "warn", title: RELEASE_TEXTS.errorTitle });
      return false;
    }
    const confirmed = await confirmModal(RELEASE_TEXTS.exceptionTitle, exceptionText(unpackedOrderNumbers(job.entries)), {
      confirmLabel: "Trotzdem freigeben",
      danger: true,
    });
    if (!confirmed) return false;
  }
  try {
    await runReleaseSteps(releaseSteps(job.cart.operational_status), (status) => env.api.setPackwagenStatus(job.cart.id, status));
  } catch (error) {
    errorToast(error, RELEASE_TEXTS.errorTitle);
    return false;
  }
  env.clearSavedJob();
  endCartContext();
  forgetReadyCart(job.cart.id);
  toast(RELEASE_TEXTS.released, { title: RELEASE_TEXTS.releasedTitle });
  await ctx.navigate("pack");
  return true;
}
