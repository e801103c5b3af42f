// A spreadsheet is read in the import's module worker, never on the page's thread: however large or
// hostile the file, the page keeps answering, shows how far the reading has got, and ends the
// worker when it takes longer than the import's time bound.
import { IMPORT_LIMITS, limitMessages } from '../rules/import_limits.js';

const WORKER_FILE = new URL('../workers/import_worker.js', import.meta.url).href;
// The page's one trusted-types policy (index.html names it): it makes the script URL of the
// import's worker and nothing else.
const POLICY_NAME = 'import-worker';
let policy = null;

function workerScriptURL() {
  const types = globalThis.trustedTypes;
  if (!types) return WORKER_FILE;
  policy ??= types.createPolicy(POLICY_NAME, {
    createScriptURL: (url) => {
      if (url !== WORKER_FILE) throw new TypeError(`${url} is not the import's worker.`);
      return url;
    },
  });
  return policy.createScriptURL(WORKER_FILE);
}

const stopped = (fileName, why) => ({ ok: false, error: `The file "${fileName}" could not be read: ${why}` });

// What readSpreadsheet gives, read in a worker; `onProgress` hears { rows } while a long file is
// read. Never rejects.
export function readInWorker(bytes, fileName, { onProgress = () => {}, seconds = IMPORT_LIMITS.seconds } = {}) {
  return new Promise((resolve) => {
    let worker;
    try {
      worker = new Worker(workerScriptURL(), { type: 'module' });
    } catch (e) {
      resolve(stopped(fileName, (e && e.message) || e));
      return;
    }
    let timer = 0;
    const finish = (read) => {
      clearTimeout(timer);
      worker.terminate();
      resolve(read);
    };
    timer = setTimeout(() => finish({ ok: false, error: limitMessages.tookTooLong(fileName) }), seconds * 1000);
    worker.onmessage = ({ data }) => (data.progress ? onProgress(data.progress) : finish(data.read));
    worker.onerror = (event) => {
      event.preventDefault();
      finish(stopped(fileName, event.message || 'the reader stopped.'));
    };
    worker.postMessage({ bytes, fileName });
  });
}
