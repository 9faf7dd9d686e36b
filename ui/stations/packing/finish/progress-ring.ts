// The progress ring of the finish bar: a track and an arc over the share of packed units.
import { h } from "../../../core/kit/index.js";
import { RING_CIRCUMFERENCE, RING_RADIUS } from "../logic/finish-bar.js";

const SVG = "http://www.w3.org/2000/svg";
const SIZE = 44;

function svgElement(tag: string, attributes: Record<string, string | number>): SVGElement {
  const element = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, String(value));
  return element;
}

export interface ProgressRing {
  readonly element: HTMLElement;
  show(offset: number, pctText: string): void;
}

export function progressRing(): ProgressRing {
  const circle = { cx: SIZE / 2, cy: SIZE / 2, r: RING_RADIUS, pathLength: RING_CIRCUMFERENCE };
  const arc = svgElement("circle", {
    ...circle,
    class: "finish-ring-arc",
    "stroke-dasharray": RING_CIRCUMFERENCE,
    transform: `rotate(-90 ${SIZE / 2} ${SIZE / 2})`,
  });
  const svg = svgElement("svg", { viewBox: `0 0 ${SIZE} ${SIZE}`, width: SIZE, height: SIZE, "aria-hidden": "true", focusable: "false" });
  svg.append(svgElement("circle", { ...circle, class: "finish-ring-track" }), arc);
  const pct = h("span", { class: "finish-ring-pct" });
  return {
    element: h("div", { class: "finish-ring" }, svg, pct),
    show(offset, pctText) {
      arc.setAttribute("stroke-dashoffset", String(offset));
      pct.textContent = pctText;
    },
  };
}
