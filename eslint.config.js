// typescript-eslint's recommended rules, and the module boundaries of the station application,
// checked on every import:
//   ui/core      imports nothing outside ui/core
//   ui/devices   imports ui/core and itself, never a station area or the start
//   ui/stations  an area imports ui/core, ui/devices and itself; areas meet only in ui/app
//   pure rules   (the files of tsconfig.logic.json) import no barrel, no widget, no view; a logic
//                folder imports nothing of the views and widgets beside it
// Import paths are relative, so a rule names the folder right after the climb ("../../app/").
import { readdirSync, readFileSync } from "node:fs";
import tseslint from "typescript-eslint";

const AREAS = readdirSync(new URL("./ui/stations/", import.meta.url), { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);
const LOGIC_FILES = JSON.parse(readFileSync(new URL("./tsconfig.logic.json", import.meta.url), "utf8")).include;

/** An import that climbs out of the folder and into one of `folders`. */
const into = (folders, message) => ({ regex: `^(\\.\\./)+(${folders.join("|")})/`, message });

const PURE = [
  { regex: "(^|/)index\\.js$", message: "Pure rules import modules directly: a barrel pulls widgets in." },
  { regex: "(^|/)kit/(?!logic/)", message: "Pure rules never import the kit's widgets." },
  { regex: "-view(-[a-z]+)*\\.js$", message: "Pure rules never import a view." },
];
const LOGIC_FOLDER = [{ regex: "^\\.\\./[^./][^/]*\\.js$", message: "A logic folder never imports the views and widgets beside it." }];

const LAYERS = [
  { folder: "ui/core", patterns: [into(["app", "devices", "stations"], "ui/core imports nothing outside ui/core.")] },
  { folder: "ui/devices", patterns: [into(["app", "stations"], "Device services never import a station area or the start.")] },
  ...AREAS.map((area) => ({
    folder: `ui/stations/${area}`,
    patterns: [into(["app", ...AREAS.filter((other) => other !== area)], `The ${area} area imports no other area; areas meet only in ui/app.`)],
  })),
  { folder: "ui/app", patterns: [] },
];

/** The pure-rule files of tsconfig.logic.json inside `folder`. */
function logicFilesIn(folder) {
  return LOGIC_FILES.flatMap((entry) =>
    entry.startsWith("ui/**/") ? [`${folder}/**/${entry.slice("ui/**/".length)}`] : entry.startsWith(`${folder}/`) ? [entry] : [],
  );
}

const restrict = (files, patterns, ignores = []) => ({ files, ignores, rules: { "no-restricted-imports": ["error", { patterns }] } });

// A later block replaces an earlier one's options for the files both match, so every block
// carries all the rules its files are under.
export default tseslint.config(
  { ignores: ["**/node_modules/**", "build/**", "build-*/**"] },
  { files: ["**/*.ts"], extends: [tseslint.configs.recommended] },
  {
    files: ["**/*.ts"],
    rules: {
      // A leading underscore names what is left out on purpose (a destructured field, say).
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_", ignoreRestSiblings: true }],
    },
  },
  // Tests, their helpers and benchmarks read answers of any shape.
  { files: ["**/*.test.ts", "**/*.fixture.ts", "devserver/test-support.ts", "e2e/**/*.ts"], rules: { "@typescript-eslint/no-explicit-any": "off" } },
  ...LAYERS.flatMap(({ folder, patterns }) => [
    restrict([`${folder}/**/*.ts`], patterns),
    restrict(logicFilesIn(folder), [...patterns, ...PURE], ["**/*.test.ts", "**/*.fixture.ts"]),
    restrict([`${folder}/**/logic/**/*.ts`], [...patterns, ...PURE, ...LOGIC_FOLDER], ["**/*.test.ts", "**/*.fixture.ts"]),
  ]),
);
