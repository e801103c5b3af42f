// Inside the shell a back-up is one zip that the shell writes from the data folder (the document
// and its photos); outside it, and in older versions, the whole document as JSON. Restoring one
// replaces every record on the farm, so the document is checked first: it must read as a farm
// document of a version we understand.
import { migrateDocument } from './migrations.js';
import { isEnteredInError, isOnRegister } from './schema.js';

export function backupFileName(dayIso, { archive = false } = {}) {
  return `Ploverly backup ${dayIso}.${archive ? 'zip' : 'json'}`;
}

export function serialiseDocument(doc) {
  return JSON.stringify(doc);
}

export function checkBackup(text) {
  if (typeof text !== 'string' || text.trim() === '') return { ok: false, error: 'The file is empty.' };
  let parsed;
  try {
    parsed = JSON.parse(text.charCodeAt(0) === 0xfeff ? text.slice(1) : text);
  } catch {
    // The parser's own words ("JSON Parse error: ...") mean nothing to a farmer.
    return {
      ok: false,
      error: 'The file is not a Ploverly back-up: it holds no farm records (it is another kind of file, or was cut ' +
        'short). Choose a file named like "Ploverly backup 2026-03-01.json".',
    };
  }
  const result = migrateDocument(parsed);
  if (!result.ok) return { ok: false, error: `The file is not a usable Ploverly back-up. ${result.error}` };
  const doc = result.doc;
  return {
    ok: true,
    doc,
    summary: {
      farmName: doc.farm.name || '',
      animals: doc.animals.length,
      animalsText: animalsText(doc.animals),
      records: doc.records.filter((r) => !r.deleted).length,
      batches: (doc.batches || []).filter((b) => !b.enteredInError).length,
      lastBackupAt: doc.settings.lastBackupAt || null,
    },
  };
}

// "89 on the register; 40 records; 3 batches": what a farm holds, as the restore question says it.
export function contentsText({ animalsText: animals, records, batches = 0 }) {
  const plural = (n, word, many = `${word}s`) => `${n} ${n === 1 ? word : many}`;
  return [animals, plural(records, 'record'), batches ? plural(batches, 'batch', 'batches') : '']
    .filter(Boolean).join('; ');
}

export function documentContents(doc) {
  return { animalsText: animalsText(doc.animals), records: doc.records.filter((r) => !r.deleted).length,
    batches: (doc.batches || []).filter((b) => !b.enteredInError).length };
}

// How a farm's animals stand, as the register counts them: "89 on the register, 3 sold or dead"
// (the animals that left and those entered in error are in the document too).
export function animalsText(animals) {
  const wrong = animals.filter(isEnteredInError).length;
  const here = animals.filter(isOnRegister).length;
  const batched = animals.filter((a) => a.batchId && a.status === 'active' && !isEnteredInError(a)).length;
  const gone = animals.length - wrong - here - batched;
  return [`${here} on the register`, gone ? `${gone} sold, dead or moved off` : '',
    batched ? `${batched} weaned into batches` : '', wrong ? `${wrong} entered in error` : '']
    .filter(Boolean).join(', ');
}
