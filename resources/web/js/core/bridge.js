import { stringifyInSlices } from './sliced_json.js';

// The shell's message handler. Outside the shell (a plain browser, for development) there is none:
// then every request fails with `unavailable` and the page keeps its data in memory.
export function connectBridge(win = globalThis) {
  const handler = win.webkit && win.webkit.messageHandlers && win.webkit.messageHandlers.orvaneNative;
  const available = !!(handler && typeof handler.postMessage === 'function');
  return {
    available,
    shell: typeof win.__KV_SHELL === 'string' ? win.__KV_SHELL : null,
    // Resolves with the shell's reply value; rejects with an Error carrying the shell's error text.
    post(action, fields = {}) {
      if (!available) return Promise.reject(new Error('unavailable'));
      try {
        return Promise.resolve(handler.postMessage({ action, ...fields })).catch((e) => {
          throw e instanceof Error ? e : new Error(String(e));
        });
      } catch (e) {
        return Promise.reject(e instanceof Error ? e : new Error(String(e)));
      }
    },
  };
}

// Asks the shell for a safety snapshot of the stored document; resolves with null once it is on
// disk, or with the reason it is not. Nothing the snapshot should keep may be replaced before.
export async function takeSnapshot(bridge, reason) {
  try {
    const reply = await bridge.post('snapshot', { reason });
    if (reply && reply.ok === true) return null;
    return (reply && reply.error) || 'the shell did not confirm the snapshot.';
  } catch (e) {
    return (e && e.message) || String(e);
  }
}

// Saves the farm document through the shell: written out in slices (sliced_json.js) and sent as
// the numbered parts of one save, then a "persist" that names the save and how many parts it has.
// That reply, sent once the document is on disk, answers for the save; a part the shell refused
// makes it fail, so the parts' own replies are not waited for. Resolves with the reply, or with
// SUPERSEDED when `stale()` said so at a pause (what was sent then makes no document). With
// `whole`, the text is made in one go and cannot be superseded. A document that cannot be written
// out as JSON resolves with that failure.
export const SUPERSEDED = Object.freeze({ superseded: true });
let lastSaveId = 0;

export async function persistDocument(bridge, doc, { stale = () => false, whole = false, sliceOptions = {} } = {}) {
  const saveId = `${Date.now().toString(36)}-${++lastSaveId}`;
  let parts = 0;
  const sendPart = (text) => {
    bridge.post('persistPart', { saveId, index: parts++, text }).catch(() => {});
  };
  const options = whole ? { ...sliceOptions, sliceMs: Infinity } : { ...sliceOptions, stop: stale };
  try {
    if (!(await stringifyInSlices(doc, sendPart, options))) return SUPERSEDED;
  } catch (e) {
    return { ok: false, error: `The data could not be prepared for saving: ${e.message}` };
  }
  return bridge.post('persist', { saveId, parts });
}
