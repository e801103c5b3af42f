// Papa Parse has no ES-module build: the page loads it as a classic script (index.html), which
// leaves it on the global object, and Node loads the same file through require. This is the one
// place that knows either way.
const PAPA_FILE = '../../vendor/papaparse/papaparse.min.js';

let found = null;

export async function papa() {
  if (found) return found;
  if (globalThis.Papa) return (found = globalThis.Papa);
  const nodeProcess = globalThis.process;
  if (typeof nodeProcess === 'object' && nodeProcess.versions && nodeProcess.versions.node) {
    const { createRequire } = await import('node:module');
    return (found = createRequire(import.meta.url)(PAPA_FILE));
  }
  throw new Error('the CSV reader is not loaded.');
}
