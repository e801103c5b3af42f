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
