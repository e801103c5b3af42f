// Papa Parse has no ES-module build: the page loads it as a classic script (index.html), which
// leaves it on the global object, Node loads the same file through require, and the import's
// module worker (which cannot load a classic script) imports it with a CommonJS `module` of its
// own in place. This is the one place that knows each way.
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
  if (typeof globalThis.WorkerGlobalScope === 'function' && globalThis instanceof globalThis.WorkerGlobalScope) {
    return (found = await importAsCommonJs());
  }
  throw new Error('the CSV reader is not loaded.');
}

// The file gives itself to `module.exports` when it finds them. Taking it in a worker also makes
// it answer the worker's messages itself (it takes the worker for one of its own): the import's
// worker reads one file and has had its one message by then.
async function importAsCommonJs() {
  const holder = { exports: {} };
  Object.assign(globalThis, { module: holder, exports: holder.exports });
  try {
    await import(PAPA_FILE);
  } finally {
    delete globalThis.module;
    delete globalThis.exports;
  }
  if (typeof holder.exports.parse !== 'function') throw new Error('the CSV reader did not load.');
  return holder.exports;
}
