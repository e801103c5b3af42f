// A zip of deflated parts, made in the page (no checksums: nothing but the directory is read).
const deflated = async (bytes) =>
  new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw')))
    .arrayBuffer());
const zipOf = async (files) => {
  const parts = [], directory = [];
  let offset = 0;
  for (const [name, content] of Object.entries(files)) {
    const nameBytes = new TextEncoder().encode(name), packed = await deflated(content);
    const local = new DataView(new ArrayBuffer(30)), entry = new DataView(new ArrayBuffer(46));
    [[local, 0, 0x04034b50], [local, 18, packed.length], [local, 22, content.length], [entry, 0, 0x02014b50],
      [entry, 20, packed.length], [entry, 24, content.length], [entry, 42, offset]]
      .forEach(([view, at, value]) => view.setUint32(at, value, true));
    local.setUint16(26, nameBytes.length, true);
    entry.setUint16(28, nameBytes.length, true);
    parts.push(new Uint8Array(local.buffer), nameBytes, packed);
    directory.push(new Uint8Array(entry.buffer), nameBytes);
    offset += 30 + nameBytes.length + packed.length;
  }
  const size = directory.reduce((n, b) => n + b.length, 0), end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(10, directory.length / 2, true);
  end.setUint32(12, size, true);
  end.setUint32(16, offset, true);
  return new Uint8Array(await new Blob([...parts, ...directory, new Uint8Array(end.buffer)]).arrayBuffer());
};
const ping = () => window.webkit.messageHandlers.orvaneNative.postMessage({ action: 'ping' });

async function importABombAnEnormousTextAndAMillionRows() {
  await until(() => window.__kvApp && window.__kvApp.farm, 'the application');
  const { limitMessages } = await import('./js/rules/import_limits.js');
  const cases = [
    ['bomb.xlsx', await zipOf({ 'xl/worksheets/sheet1.xml': new Uint8Array(64 * 1024 * 1024) }),
      limitMessages.expandsTooFar('bomb.xlsx')],
    ['one text.xlsx', await zipOf({ 'xl/sharedStrings.xml':
      new TextEncoder().encode(`<sst><si><t>${'x'.repeat(200 * 1024 * 1024)}</t></si></sst>`) }),
      limitMessages.expandsTooFar('one text.xlsx')],
    ['million.csv', new TextEncoder().encode('Tag\n' + 'UK 123450 600001\n'.repeat(1000000)),
      limitMessages.tooManyRows('million.csv')],
  ];
  const seen = {};
  for (const [name, bytes, expected] of cases) {
    let settled = false;
    const importing = window.__kvApp.importSpreadsheet(bytes, name).then(() => { settled = true; });
    const answer = await ping();
    const answeredWhileReading = !settled && answer.version === 2;
    await importing;
    const shown = text(await until(() => document.querySelector('#view [role=alert]'), name));
    seen[name] = { answeredWhileReading, refusedAsExpected: shown === expected || shown };
  }
  return seen;
}

async function importFiveThousandRowsThenAReadPastItsTime() {
  await until(() => window.__kvApp && window.__kvApp.farm, 'the application');
  const XLSX = await import('./vendor/sheetjs/xlsx.mjs');
  const herd = [['Ear tag', 'Name', 'Origin'],
    ...Array.from({ length: 5000 }, (_, i) => [`UK 123450 ${600001 + i}`, `Ewe ${i}`, 'born'])];
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(herd), 'Herd');
  const bytes = new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx', compression: true }));
  const { readInWorker } = await import('./js/ui/import_reader.js');
  const { limitMessages } = await import('./js/rules/import_limits.js');
  const late = await readInWorker(bytes.slice(), 'herd.xlsx', { seconds: 0.001 });
  await window.__kvApp.importSpreadsheet(bytes, 'herd.xlsx');
  const apply = await until(() => document.getElementById('import-apply'), 'the preview');
  return { late: late.error === limitMessages.tookTooLong('herd.xlsx') || late, apply: text(apply) };
}

const columns = () => [...document.querySelectorAll('.import-columns select')].map((s) => s.value);

// Imports a small herd's CSV as `fileName` and waits for its preview.
async function importTheHerdCsv(fileName) {
  await until(() => window.__kvApp && window.__kvApp.farm, 'the application');
  const csv = 'Ear tag;Name;Notes\nUK 123450 600001;Bess;lame\nUK 123450 700002;Clover;\n';
  await window.__kvApp.importSpreadsheet(new TextEncoder().encode(csv), fileName);
  await until(() => document.getElementById('import-apply'), 'the preview');
}

async function unchooseTheNameColumn() {
  await importTheHerdCsv('herd.csv');
  const guessed = columns();
  const name = document.querySelector('.import-columns select[aria-label^="Column 2"]');
  name.value = '';
  name.dispatchEvent(new Event('change'));
  await until(() => columns()[1] === '', 'the choice');
  await untilTheSessionStoreHoldsWhatWasWritten();
  return { guessed, chosen: columns() };
}

// The session store is the engine's storage process's: the page's writes reach it a moment after
// they are made, so a page process ended at once could take the last of them with it. A frame of
// the page hears of a write (its storage event) only from that process, after the writes before
// it: a mark written last and heard in a frame says that everything before it is kept there.
async function untilTheSessionStoreHoldsWhatWasWritten() {
  const frame = document.createElement('iframe');
  frame.hidden = true;
  document.body.append(frame);
  let heard = false;
  frame.contentWindow.addEventListener('storage', (e) => { heard = heard || e.key === 'kv-test-mark'; });
  sessionStorage.setItem('kv-test-mark', String(performance.now()));
  await until(() => heard, 'the session store to hold the choices');
  frame.remove();
}

async function readTheColumnsOf(fileName) {
  await importTheHerdCsv(fileName);
  return columns();
}

// Starts probe_worker.js as the page starts its own workers and asks it to reach `origin`.
async function askTheProbeWorker(origin) {
  const policy = trustedTypes.createPolicy('import-worker', { createScriptURL: (url) => url });
  const worker = new Worker(policy.createScriptURL('js/workers/probe.js'), { type: 'module' });
  const tried = await new Promise((resolve, reject) => {
    worker.onmessage = ({ data }) => resolve(data);
    worker.onerror = (e) => reject(new Error(`the worker failed: ${e.message} ${e.filename}:${e.lineno}`));
    worker.postMessage(origin);
  });
  worker.terminate();
  return tried;
}
