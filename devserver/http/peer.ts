import type { IncomingMessage } from "node:http";

/** The client's address, IPv4-mapped IPv6 written as plain IPv4. */
export function peerAddress(req: IncomingMessage): string {
  return normalizeAddress(req.socket.remoteAddress ?? "");
}

export function normalizeAddress(address: string): string {
  const mapped = /^::ffff:(\d+\.\d+\.\d+\.\d+)$/i.exec(address);
  return mapped ? mapped[1] : address;
}

/** True for the loopback interface only: 127.0.0.0/8 and ::1 (also IPv4-mapped). */
export function isLoopbackAddress(address: string): boolean {
  const plain = normalizeAddress(address.trim());
  if (plain === "::1" || plain === "0:0:0:0:0:0:0:1") return true;
  const octets = plain.split(".");
  return octets.length === 4 && octets.every((o) => /^\d{1,3}$/.test(o) && Number(o) <= 255) && Number(octets[0]) === 127;
}
