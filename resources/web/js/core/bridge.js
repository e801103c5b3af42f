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
