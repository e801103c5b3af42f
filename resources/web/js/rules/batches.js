// Animals kept as a count: lambs for slaughter carrying one batch tag (the flock mark) are never
// registered one by one. A batch is its species and identity; how many it holds is worked out
// from its records, each a fact with a count (born, moved on or off, treated, sold, died), so
// that a correction is a record marked entered in error and the count follows.
import { withdrawalStatus, isInWithdrawal } from './withdrawal.js';
import { milkingMinutes } from './milkings.js';
import { isIsoDate } from './dates.js';

export const BATCH_RECORD_TYPES = ['birth', 'movement', 'treatment', 'vaccination', 'sale', 'death'];

const TREATMENTS = new Set(['treatment', 'vaccination']);

// What a record does to the batch's count: + on the holding, - off it, 0 for what happens there.
export function countChange(record) {
  const n = Number(record.count) || 0;
  if (record.type === 'birth') return n;
  if (record.type === 'movement') return record.direction === 'on' ? n : record.direction === 'off' ? -n : 0;
  if (record.type === 'sale' || record.type === 'death') return -n;
  return 0;
}

// The refusal of a batch record, or null: a day not after `today` (a record is of a thing done),
// a whole count above nought, and never more leaving than the batch holds on its day.
export function batchRecordProblem(record, heldOnDay, today) {
  if (!BATCH_RECORD_TYPES.includes(record.type)) return `A batch cannot have a record of kind "${record.type}".`;
  if (!isIsoDate(record.date)) return 'Give the date.';
  if (record.date > today) return 'The date is after today: a record is of a thing done.';
  const n = Number(record.count);
  if (!Number.isInteger(n) || n < 1) return 'Give how many animals, a whole number of 1 or more.';
  if (countChange(record) < 0 && n > heldOnDay) return `The batch holds ${heldOnDay} on that day, fewer than ${n}.`;
  return null;
}

const live = (r) => !r.deleted;

export function recordsOfBatch(records, batchId) {
  return (records || []).filter((r) => r.batchId === batchId && live(r));
}

// How many the batch holds at the end of `onIso` (every day when none is given).
export function batchCount(records, batchId, onIso = '9999-12-31') {
  return recordsOfBatch(records, batchId).filter((r) => r.date <= onIso).reduce((n, r) => n + countChange(r), 0);
}

// The batches on the holding on a day, with their count, the first birth day (for the age band)
// and their withdrawal on that day; entered-in-error batches and empty ones left out.
export function batchesOnHolding(doc, onIso) {
  const records = doc.batchRecords || [];
  return (doc.batches || []).filter((b) => !b.enteredInError).map((batch) => {
    const own = recordsOfBatch(records, batch.id);
    const count = own.filter((r) => r.date <= onIso).reduce((n, r) => n + countChange(r), 0);
    const births = own.filter((r) => r.type === 'birth').map((r) => r.date).sort();
    const withdrawal = withdrawalStatus(own.filter((r) => TREATMENTS.has(r.type)), onIso,
      { minutes: milkingMinutes(doc.settings) });
    return { batch, count, birthDate: births[0] || null, withdrawal, inWithdrawal: isInWithdrawal(withdrawal) };
  }).filter((b) => b.count > 0);
}

// "UK 0123456 (120 Sheep)": a batch as the lists name it.
export function batchLabel(batch, count) {
  const name = batch.mark || batch.name || 'Batch';
  return count === undefined ? name : `${name} (${count} ${batch.species || 'animals'})`;
}

// The medicine book's entries for batches: one per treatment, with the count treated.
export function batchBookEntries(doc, { from = '', to = '' } = {}) {
  const byId = new Map((doc.batches || []).map((b) => [b.id, b]));
  return (doc.batchRecords || []).filter((r) => TREATMENTS.has(r.type) && live(r) && byId.has(r.batchId) &&
    (!from || r.date >= from) && (!to || r.date <= to))
    .map((r) => {
      const batch = byId.get(r.batchId);
      const animalsText = `${r.count} ${batch.species || 'animals'}, batch ${batchLabel(batch)}`;
      return { ...r, records: [], batch, animalsText };
    });
}

const KIND_OF = {
  birth: () => 'birth',
  sale: () => 'sale',
  death: () => 'death',
  movement: (r) => (r.direction === 'on' || r.direction === 'off' ? r.direction : null),
};

// A period's batch movements as the movement report lists them: the count, the batch's identity,
// the other holding and the movement document.
const partyOf = (r) => {
  if (r.type === 'sale') return r.buyer || '';
  return r.type === 'death' ? r.cause || '' : '';
};

function movementRow(r, kind, batch) {
  return {
    date: r.date, kind, count: Number(r.count) || 0, batch, species: batch.species || '', mark: batchLabel(batch),
    holding: r.holding || '', documentRef: r.documentRef || '', party: partyOf(r),
  };
}

export function batchMovements(doc, from, to) {
  const byId = new Map((doc.batches || []).filter((b) => !b.enteredInError).map((b) => [b.id, b]));
  const rows = [];
  for (const r of doc.batchRecords || []) {
    const batch = byId.get(r.batchId);
    const kind = KIND_OF[r.type] && KIND_OF[r.type](r);
    if (!batch || !live(r) || !kind || r.date < from || r.date > to) continue;
    rows.push(movementRow(r, kind, batch));
  }
  return rows;
}
