import { describe, expect, it } from "vitest";
import { germanFailureText, httpStatusText, networkFailureText } from "./system-error.js";

describe("network failures reach staff in German", () => {
  it.each([
    [
      "libcurl, refused",
      "Failed to connect to 127.0.0.1 port 5195 after 0 ms: Couldn't connect to server",
      "Server nicht erreichbar — die Verbindung wurde abgelehnt",
    ],
    ["Node, refused", "connect ECONNREFUSED 127.0.0.1:5195", "Server nicht erreichbar — die Verbindung wurde abgelehnt"],
    ["libcurl, name", "Could not resolve host: wms.example.invalid", "Serveradresse nicht gefunden — bitte Adresse und Netzwerk prüfen"],
    ["Chromium, name", "net::ERR_NAME_NOT_RESOLVED", "Serveradresse nicht gefunden — bitte Adresse und Netzwerk prüfen"],
    [
      "libcurl, time-out",
      "Operation timed out after 30001 milliseconds with 0 bytes received",
      "Zeitüberschreitung — der Server hat nicht rechtzeitig geantwortet",
    ],
    [
      "time-out naming its host",
      "Connection timed out after 5000 ms while resolving host",
      "Zeitüberschreitung — der Server hat nicht rechtzeitig geantwortet",
    ],
    [
      "TLS",
      "SSL certificate problem: unable to get local issuer certificate",
      "Sichere Verbindung fehlgeschlagen — das Zertifikat des Servers wurde nicht akzeptiert",
    ],
    [
      "TLS while connecting",
      "OpenSSL SSL_connect: Connection reset by peer",
      "Sichere Verbindung fehlgeschlagen — das Zertifikat des Servers wurde nicht akzeptiert",
    ],
    ["reset", "Recv failure: Connection reset by peer", "Verbindung zum Server unterbrochen"],
    ["no network", "connect ENETUNREACH 10.0.0.1:443", "Kein Netzwerk — bitte Netzwerkverbindung prüfen"],
    ["the engine's own words", "TypeError: Failed to fetch", "keine Verbindung zum Server"],
    ["nothing at all", "", "keine Verbindung zum Server"],
  ])("%s", (_name, detail, german) => {
    expect(networkFailureText(detail)).toBe(`Netzwerkfehler: ${german}`);
  });
});

describe("an HTTP status without a readable message", () => {
  it.each([
    [400, "Ungültige Anfrage (HTTP 400)"],
    [403, "Keine Berechtigung (HTTP 403)"],
    [429, "Zu viele Anfragen — bitte kurz warten (HTTP 429)"],
    [503, "Server vorübergehend nicht verfügbar (HTTP 503)"],
    [418, "Anfrage abgelehnt (HTTP 418)"],
    [599, "Serverfehler (HTTP 599)"],
    [302, "Unerwartete Antwort (HTTP 302)"],
  ])("%i", (status, text) => {
    expect(httpStatusText(status)).toBe(text);
  });
});

describe("a host failure keeps its German lead and gets a German reason", () => {
  it.each([
    [
      "Download fehlgeschlagen: Could not resolve host: updates.example.invalid",
      "Download fehlgeschlagen: Serveradresse nicht gefunden — bitte Adresse und Netzwerk prüfen",
    ],
    ["Could not resolve host: updates.example.invalid", "Serveradresse nicht gefunden — bitte Adresse und Netzwerk prüfen"],
    ["Download fehlgeschlagen: Zeitüberschreitung nach 30 s", "Download fehlgeschlagen: Zeitüberschreitung — der Server hat nicht rechtzeitig geantwortet"],
    // German texts of the host and the server that name no network failure stay as they are.
    ["Rand-Erkennung fehlgeschlagen: kein Inhalt", "Rand-Erkennung fehlgeschlagen: kein Inhalt"],
    ["ORDER_ON_HOLD: Auftrag ist gesperrt", "ORDER_ON_HOLD: Auftrag ist gesperrt"],
  ])("%s", (text, shown) => {
    expect(germanFailureText(text)).toBe(shown);
  });
});
