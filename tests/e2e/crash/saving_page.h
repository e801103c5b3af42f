#pragma once

#include <string>

namespace orvane::e2e {

// A page that saves again and again through the bridge, each document a JSON text the test can
// recognise: the run that wrote it (one more than the run of the document it was started with),
// a counter that goes on from that document's, a filler whose length changes with the counter so
// that saves differ in size, and "check", the FNV-1a hash of the UTF-8 text before it. The first
// save of a run is marked "settled"; the page goes on saving only once "go.txt" is served next
// to it, so that the test can look at the data folder while no save is under way.
inline const std::string kSavingPage = R"PAGE(<!doctype html><meta charset="utf-8"><title>saving</title><script>
const post = (message) => window.webkit.messageHandlers.orvaneNative.postMessage(message);
const fnv1a = (text) => {
  let hash = 0x811c9dc5;
  for (const byte of new TextEncoder().encode(text)) hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
  return hash.toString(16).padStart(8, '0');
};
const documentText = (run, counter, phase) => {
  const filler = 'Hafod Ŷr 🐑 '.repeat((counter * 7919) % 16000);
  const body = `{"run":${run},"counter":${counter},"phase":"${phase}","filler":"${filler}"`;
  return `${body},"check":"${fnv1a(body)}"}`;
};
const stored = () => {
  if (window.__KV_DB_B64 === undefined) return {run: 0, counter: 0};
  const bytes = Uint8Array.from(atob(window.__KV_DB_B64), (c) => c.charCodeAt(0));
  return JSON.parse(new TextDecoder().decode(bytes));
};
const goServed = () => fetch('go.txt', {cache: 'no-store'}).then((r) => r.ok, () => false);
const pause = () => new Promise((resolve) => setTimeout(resolve, 10));
(async () => {
  const last = stored();
  const run = last.run + 1;
  let counter = last.counter;
  await post({action: 'persist', content: documentText(run, ++counter, 'settled')});
  while (!(await goServed())) await pause();
  for (;;) await post({action: 'persist', content: documentText(run, ++counter, 'saving')});
})();
</script>)PAGE";

}  // namespace orvane::e2e
