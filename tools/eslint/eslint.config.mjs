// The page's code is held to the same standard as the shell's: the recommended rules, lines of
// at most 120 columns, and limits on a function's length and branching so that a view is split
// into its build, bind and refresh steps. Run from the repository's root (scripts/lint-web.sh).
import { readFileSync } from "node:fs";
import js from "@eslint/js";
import globals from "globals";

const limits = {
  "max-len": ["error", { code: 120, ignoreUrls: true }],
  "max-lines-per-function": ["error", { max: 60, skipBlankLines: true, skipComments: true }],
  complexity: ["error", 15],
  "max-depth": ["error", 4],
  "max-params": ["error", 6],
};

// The no-restricted-imports setting that keeps a layer of the page from importing the folders above it.
function layerAbove(folders, layer) {
  return {
    patterns: [{
      regex: `(^|/)(${folders.join("|")})/`,
      message: `${layer}/ is below ${folders.join(", ")}: it imports only from its own layer and those beneath it.`,
    }],
  };
}

// The helpers the GUI tests' page driver declares, named in its "exported" comment: the globals of
// every page script that runs after it.
const pageDriver = "tests/gui/web_app/page_driver.js";
function pageDriverHelpers() {
  const text = readFileSync(new URL(`../../${pageDriver}`, import.meta.url), "utf8");
  const names = /\/\* exported ([^*]*)\*\//.exec(text)[1].split(/[\s,]+/).filter(Boolean);
  return Object.fromEntries(names.map((name) => [name, "readonly"]));
}

export default [
  { ignores: ["resources/web/vendor/**", "build*/**", "tools/**"] },
  js.configs.recommended,
  {
    // 2025 for import attributes: the document's schema is a JSON module (`with { type: "json" }`).
    files: ["resources/web/**/*.js"],
    languageOptions: { ecmaVersion: 2025, sourceType: "module", globals: { ...globals.browser } },
    rules: limits,
  },
  {
    // The page's layers, lowest first: rules (pure, no DOM), core (state and the bridge), ui. A
    // layer imports only from the layers below it, so a rule stays testable in Node on its own.
    files: ["resources/web/js/rules/**/*.js"],
    rules: { "no-restricted-imports": ["error", layerAbove(["core", "ui", "workers"], "rules")] },
  },
  {
    files: ["resources/web/js/core/**/*.js"],
    rules: { "no-restricted-imports": ["error", layerAbove(["ui", "workers"], "core")] },
  },
  {
    files: ["tests/**/*.mjs", "tests/**/*.js"],
    languageOptions: { ecmaVersion: 2025, sourceType: "module", globals: { ...globals.node, ...globals.browser } },
    rules: limits,
  },
  {
    files: ["scripts/**/*.mjs"],
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: { ...globals.node } },
    rules: limits,
  },
  {
    // The GUI tests' page driver is no module: it is the start of a script each test completes.
    files: [pageDriver],
    languageOptions: { sourceType: "script" },
  },
  {
    // A GUI test's page script follows the page driver in one script: it uses the driver's helpers,
    // and its functions are called by the test (PageScript in page_driver.h), not in the file.
    files: ["tests/gui/**/*_page.js"],
    languageOptions: { sourceType: "script", globals: pageDriverHelpers() },
    rules: { "no-unused-vars": ["error", { vars: "local" }] },
  },
  {
    // Classic scripts that GUI tests serve as files of a test page (a frame's, a page's own).
    files: ["tests/gui/navigation/frame_policy_*.js"],
    languageOptions: { sourceType: "script" },
  },
];
