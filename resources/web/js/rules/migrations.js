// Documents carry `schemaVersion`. A document from an older version is brought forward one step
// at a time; one from a newer version is refused, never rewritten, because this version would
// drop what it does not know.
import { CURRENT_SCHEMA_VERSION, shapeError, withDefaults } from './schema.js';

// MIGRATIONS[n] turns a document of version n into one of version n + 1 (it may change it in place).
export const MIGRATIONS = {
  // The shape stays; what changes is where photos live. A document of version 1 may hold its
  // photos inline (`jpeg`, `thumb`): they are shown from there until the start-up moves them out
  // into files (core/photo_files.js), which must happen before the document is saved again.
  1: (doc) => doc,
};

export function migrateDocument(doc, { current = CURRENT_SCHEMA_VERSION, steps = MIGRATIONS, check = shapeError } = {}) {
  if (typeof doc !== 'object' || doc === null || Array.isArray(doc)) {
    return { ok: false, error: 'It is not a farm document (not a JSON object).' };
  }
  const from = doc.schemaVersion;
  if (!Number.isInteger(from) || from < 1) {
    return { ok: false, error: 'It is not a farm document (it has no schema version).' };
  }
  if (from > current) {
    return { ok: false, error: `It was saved by a newer version of Orvane Ploverly (schema ${from}; this version reads up to ${current}).` };
  }
  let migrated = doc;
  for (let v = from; v < current; v++) {
    const step = steps[v];
    if (typeof step !== 'function') return { ok: false, error: `There is no way to bring schema ${v} forward.` };
    try {
      migrated = step(migrated) ?? migrated;
    } catch (e) {
      return { ok: false, error: `Bringing schema ${v} forward failed: ${e.message}` };
    }
    migrated.schemaVersion = v + 1;
  }
  const error = check(migrated);
  if (error) return { ok: false, error };
  return { ok: true, doc: withDefaults(migrated), migratedFrom: from < current ? from : null };
}
