// The end-to-end test's hand in the real page: runs e2e-step-1.js, 2, 3… as the test writes them
// into the web folder, each a module whose default export is given the app, and hands each one's
// answer to the test as the form draft file of the data folder. Loaded after the app's own script.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function exists(url) {
  try {
    return (await fetch(url, { cache: 'no-store' })).ok;
  } catch {
    return false;
  }
}

// The farm as every computer must end with it: lists in id order, a list of conflicts emptied
// taken as none, and what is this computer's own left out: the time of its last back-up and the
// mark of its log.
window.__e2eFacts = (doc) => {
  const copy = JSON.parse(JSON.stringify(doc));
  for (const [key, value] of Object.entries(copy)) {
    if (Array.isArray(value)) copy[key] = value.sort((a, b) => (a.id < b.id ? -1 : 1));
  }
  delete copy.settings.lastBackupAt;
  delete copy.logMark;
  if (copy.conflicts && !copy.conflicts.length) delete copy.conflicts;
  return copy;
};

(async () => {
  while (!window.__kvApp) await sleep(100);
  for (let n = 1; ; n++) {
    const url = `./e2e-step-${n}.js`;
    while (!(await exists(url))) await sleep(250);
    let answer;
    try {
      answer = await (await import(url)).default(window.__kvApp);
    } catch (e) {
      answer = { error: String((e && e.stack) || e) };
    }
    await window.__kvApp.bridge.post('draft', { content: JSON.stringify({ step: n, answer }) });
  }
})();
