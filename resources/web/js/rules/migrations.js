// Documents carry `schemaVersion`. A document from an older version is brought forward one step
// at a time; one from a newer version is refused, never rewritten, because this version would
// drop what it does not know.
import { CURRENT_SCHEMA_VERSION, withDefaults } from './schema.js';
import { documentError } from './document_check.js';
import { legacyPeriods } from './withdrawal_periods.js';

// MIGRATIONS[n] turns a document of version n into one of version n + 1 (it may change it in place).
export const MIGRATIONS = {
  // The shape stays; what changes is where photos live. A document of version 1 may hold its
  // photos inline (`jpeg`, `thumb`): they are shown from there until the start-up moves them out
  // into files (core/photo_files.js), which must happen before the document is saved again.
  1: (doc) => doc,
  // Medicines state their withdrawal per species and product (`periods`). One written before
  // held one meat and one milk period in whole days for every species: it keeps exactly those,
  // as its every-species row. Its `meatDays` and `milkDays` stay as they were written.
  2: (doc) => {
    for (const medicine of Array.isArray(doc.medicines) ? doc.medicines : []) {
      if (medicine && typeof medicine === 'object' && !medicine.periods) medicine.periods = legacyPeriods(medicine);
    }
    return doc;
  },
  // Nothing to change: the version says that the records may hold milk releases (the vet's word
  // on milk not for people), so that a copy of the app from before them says it is too old
  // instead of refusing an unknown kind of record.
  3: (doc) => doc,
};

// Why the document cannot be brought forward at all, or null.
function unreadable(doc, current) {
  if (typeof doc !== 'object' || doc === null || Array.isArray(doc)) {
    return 'It is not a farm document (not a JSON object).';
  }
  const from = doc.schemaVersion;
  if (!Number.isInteger(from) || from < 1) return 'It is not a farm document (it has no schema version).';
  if (from > current) {
    return `It was saved by a newer version of Orvane Ploverly (schema ${from}; this version reads up to ${current}).`;
  }
  return null;
}

// Runs each step from the document's schema to the current one; returns { doc } or { error }.
function runSteps(doc, current, steps) {
  let migrated = doc;
  for (let v = doc.schemaVersion; v < current; v++) {
    const step = steps[v];
    if (typeof step !== 'function') return { error: `There is no way to bring schema ${v} forward.` };
    try {
      migrated = step(migrated) ?? migrated;
    } catch (e) {
      return { error: `Bringing schema ${v} forward failed: ${e.message}` };
    }
    migrated.schemaVersion = v + 1;
  }
  return { doc: migrated };
}

export function migrateDocument(doc, {
  current = CURRENT_SCHEMA_VERSION, steps = MIGRATIONS, check = documentError,
} = {}) {
  const refused = unreadable(doc, current);
  if (refused) return { ok: false, error: refused };
  const from = doc.schemaVersion;
  const stepped = runSteps(doc, current, steps);
  if (stepped.error) return { ok: false, error: stepped.error };
  // Checked after the steps, so that every version is read through the one schema of this one.
  const error = check(stepped.doc);
  if (error) return { ok: false, error: `A field is not as a farm document holds it: ${error}.` };
  return { ok: true, doc: withDefaults(stepped.doc), migratedFrom: from < current ? from : null };
}
