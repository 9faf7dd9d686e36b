// Audio feedback for scans, synthesised on the fly (no audio files).

export type BeepKind = "ok" | "warn" | "error";

export interface Tone {
  wave: OscillatorType;
  frequencyHz: number;
  startMs: number;
  durationMs: number;
  level: number;
}

export const TONES: Record<BeepKind, readonly Tone[]> = {
  ok: [
    { wave: "square", frequencyHz: 880, startMs: 0, durationMs: 70, level: 0.07 },
    { wave: "square", frequencyHz: 1320, startMs: 80, durationMs: 80, level: 0.07 },
  ],
  warn: [{ wave: "triangle", frequencyHz: 520, startMs: 0, durationMs: 150, level: 0.09 }],
  error: [
    { wave: "sawtooth", frequencyHz: 220, startMs: 0, durationMs: 130, level: 0.1 },
    { wave: "sawtooth", frequencyHz: 165, startMs: 130, durationMs: 170, level: 0.1 },
  ],
};

const RISE_S = 0.005;
const FALL_S = 0.01;

/** Makes a beep function over an audio output created on first use; every audio failure is silent. */
export function createBeeper(createContext: () => AudioContext | null): (kind?: BeepKind) => void {
  let context: AudioContext | null = null;
  return (kind = "ok") => {
    try {
      context ??= createContext();
      if (!context) return;
      if (context.state === "suspended") context.resume().catch(() => {});
      const origin = context.currentTime;
      for (const tone of TONES[kind] ?? TONES.ok) playTone(context, tone, origin);
    } catch {
      // no audio on this station: scanning works without it
    }
  };
}

function playTone(context: AudioContext, tone: Tone, origin: number): void {
  const start = origin + tone.startMs / 1000;
  const end = start + tone.durationMs / 1000;
  const oscillator = context.createOscillator();
  const gain = context.createGain();
  oscillator.type = tone.wave;
  oscillator.frequency.value = tone.frequencyHz;
  gain.gain.setValueAtTime(0, start);
  gain.gain.linearRampToValueAtTime(tone.level, start + RISE_S);
  gain.gain.setValueAtTime(tone.level, end - FALL_S);
  gain.gain.linearRampToValueAtTime(0, end);
  oscillator.connect(gain);
  gain.connect(context.destination);
  oscillator.start(start);
  oscillator.stop(end);
}

function pageAudioContext(): AudioContext | null {
  const scope = globalThis as { AudioContext?: typeof AudioContext; webkitAudioContext?: typeof AudioContext };
  const Context = scope.AudioContext ?? scope.webkitAudioContext;
  return Context ? new Context() : null;
}

export const beep = createBeeper(pageAudioContext);
