// The limits every request to the server runs under, so that no stalled server or runaway answer
// can freeze the station: a total time per kind of request and a size cap for answers. The
// event stream has no total time; its watchdog lives with the stream.
import { errorText } from "../../error-text.js";

export type RequestKind = "read" | "booking" | "upload";

/**
 * Total time from sending to the last byte of the answer. Reads answer in well under a second
 * normally, so 20 s is ample headroom on a slow warehouse network while a packer still gets an
 * answer. Bookings may wait on a carrier's label service, and every time-out leaves an unknown
 * outcome to reconcile, so they get 30 s. Uploads carry photos of up to 20 MB, which need about
 * 80 s at 2 Mbit/s on a weak Wi-Fi cell.
 */
export const REQUEST_TIME_LIMITS_MS: Readonly<Record<RequestKind, number>> = { read: 20_000, booking: 30_000, upload: 120_000 };

/** The largest answer read into memory: label documents and media are a few MB; nothing legitimate comes near. */
export const MAX_ANSWER_BYTES = 64 * 1024 * 1024;

export const REQUEST_TIMED_OUT = "Zeitüberschreitung — der Server hat nicht rechtzeitig geantwortet";
export const ANSWER_TOO_LARGE = "Die Antwort des Servers ist zu groß.";

export class RequestTimeoutError extends Error {
  constructor() {
    super(REQUEST_TIMED_OUT);
    this.name = "RequestTimeoutError";
  }
}

/** A time-out from our own deadline or from the host transport, which reports it as German text. */
export function isTimeout(reason: unknown): boolean {
  return reason instanceof RequestTimeoutError || errorText(reason).startsWith("Zeitüberschreitung");
}
