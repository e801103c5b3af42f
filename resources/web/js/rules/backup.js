// Inside the shell a back-up is one zip that the shell writes from the data folder (the document
// and its photos); outside it, and in older versions, the whole document as JSON. Restoring one
// replaces every record on the farm, so the document is checked first: it must read as a farm
// document of a version we understand.
import { migrateDocument } from './migrations.js';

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
      records: doc.records.filter((r) => !r.deleted).length,
      batches: (doc.batches || []).filter((b) => !b.enteredInError).length,
      lastBackupAt: doc.settings.lastBackupAt || null,
    },
  };
}

// "12 animals, 40 records and 3 batches": what a farm holds, as the restore question says it.
export function contentsText({ animals, records, batches = 0 }) {
  const batchText = batches ? ` and ${batches} batch${batches === 1 ? '' : 'es'}` : '';
  const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;
  return `${plural(animals, 'animal')}${batchText ? ', ' : ' and '}${plural(records, 'record')}${batchText}`;
}

export function documentContents(doc) {
  return { animals: doc.animals.length, records: doc.records.filter((r) => !r.deleted).length,
    batches: (doc.batches || []).filter((b) => !b.enteredInError).length };
}
