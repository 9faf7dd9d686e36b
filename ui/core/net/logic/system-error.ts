// German texts for the failures of the network and the machine underneath. The engine, libcurl
// and Node word them in English and with technical detail; staff see what happened and what to
// check, and the original wording goes to the log.

interface SystemFailure {
  pattern: RegExp;
  text: string;
}

/** Checked in order: a TLS failure often mentions a connection too, a time-out a host name. */
const SYSTEM_FAILURES: readonly SystemFailure[] = [
  { pattern: /\bssl|\btls|certificate|CERT_/i, text: "Sichere Verbindung fehlgeschlagen — das Zertifikat des Servers wurde nicht akzeptiert" },
  { pattern: /timed? ?out|timeout|ETIMEDOUT|Zeitüberschreitung/i, text: "Zeitüberschreitung — der Server hat nicht rechtzeitig geantwortet" },
  {
    pattern: /resolve host|ENOTFOUND|EAI_AGAIN|getaddrinfo|name or service not known|NAME_NOT_RESOLVED|resolve proxy/i,
    text: "Serveradresse nicht gefunden — bitte Adresse und Netzwerk prüfen",
  },
  {
    pattern: /connection refused|couldn't connect|could not connect|failed to connect|ECONNREFUSED|CONNECTION_REFUSED/i,
    text: "Server nicht erreichbar — die Verbindung wurde abgelehnt",
  },
  { pattern: /ECONNRESET|connection (was )?reset|CONNECTION_RESET|empty reply|recv failure/i, text: "Verbindung zum Server unterbrochen" },
  {
    pattern: /network is unreachable|ENETUNREACH|EHOSTUNREACH|no route to host|INTERNET_DISCONNECTED/i,
    text: "Kein Netzwerk — bitte Netzwerkverbindung prüfen",
  },
];

export const UNKNOWN_NETWORK_FAILURE = "keine Verbindung zum Server";

/** The German text for a technical failure, or null when the detail names none of the known ones. */
export function knownSystemFailure(detail: string): string | null {
  return SYSTEM_FAILURES.find(({ pattern }) => pattern.test(detail))?.text ?? null;
}

/** A failed request without an answer: always German, whatever the engine or transport said. */
export function networkFailureText(detail: string): string {
  return `Netzwerkfehler: ${knownSystemFailure(detail) ?? UNKNOWN_NETWORK_FAILURE}`;
}

const HTTP_STATUS_TEXTS: Readonly<Record<number, string>> = {
  400: "Ungültige Anfrage",
  401: "Nicht angemeldet",
  403: "Keine Berechtigung",
  404: "Nicht gefunden",
  405: "Vom Server nicht unterstützt",
  408: "Zeitüberschreitung der Anfrage",
  409: "Konflikt mit dem aktuellen Stand",
  413: "Anfrage zu groß",
  422: "Angaben vom Server abgelehnt",
  429: "Zu viele Anfragen — bitte kurz warten",
  500: "Interner Serverfehler",
  502: "Server nicht erreichbar (Gateway)",
  503: "Server vorübergehend nicht verfügbar",
  504: "Zeitüberschreitung am Gateway",
};

/** An answer without a readable message: the status in words, the number kept for support. */
export function httpStatusText(status: number): string {
  const known = HTTP_STATUS_TEXTS[status];
  if (known) return `${known} (HTTP ${status})`;
  if (status >= 500) return `Serverfehler (HTTP ${status})`;
  if (status >= 400) return `Anfrage abgelehnt (HTTP ${status})`;
  return `Unerwartete Antwort (HTTP ${status})`;
}

/**
 * A host failure such as "Download fehlgeschlagen: Could not resolve host: x" keeps its German
 * lead and gets the German reason; a text that names no known failure stays as it is.
 */
export function germanFailureText(text: string): string {
  const reason = knownSystemFailure(text);
  if (!reason) return text;
  const colon = text.indexOf(": ");
  const lead = colon > 0 ? text.slice(0, colon) : "";
  return lead && !knownSystemFailure(lead) ? `${lead}: ${reason}` : reason;
}
