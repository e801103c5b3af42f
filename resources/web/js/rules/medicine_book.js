// The medicine book on paper: a treatment given to many animals at once (one event) is one entry,
// the medicine, dates, dose and withdrawal written once, then the animals. Records made together
// but differing in what the book shows (a dose, a batch) stay entries of their own.

const SHARED = [
  'type', 'date', 'lastDoseDate', 'medicine', 'medicineId', 'batch', 'dose', 'doseUnit', 'route', 'reason',
  'givenBy', 'vet', 'doseCount', 'meatDays', 'milkDays', 'notForMilk', 'meatClearDate', 'milkClearDate', 'notes',
  'periods', 'cascade', 'doseTime', 'milkClearMilking', 'eggsClearDate',
];

const entryKey = (r) => (r.eventId
  ? `${r.eventId}|${JSON.stringify(SHARED.map((k) => r[k] ?? null))}`
  : `record|${r.id}`);

// Entries in the order of their first record; each is its first record's fields plus `records`.
export function bookEntries(records) {
  const entries = new Map();
  for (const r of records) {
    const key = entryKey(r);
    const entry = entries.get(key);
    if (entry) entry.records.push(r);
    else entries.set(key, { ...r, records: [r] });
  }
  return [...entries.values()];
}

// "244 animals (Ewe mob B): UK0 123456 00001, …" for an entry of many; the one animal's label
// otherwise. `labelOf(animalId)` names an animal, `groupOf(animalId)` gives its group's name.
export function entryAnimals(entry, labelOf, groupOf) {
  const ids = entry.records.map((r) => r.animalId);
  if (ids.length === 1) return labelOf(ids[0]);
  const groups = new Set(ids.map(groupOf));
  const group = groups.size === 1 ? [...groups][0] : '';
  return `${ids.length} animals${group ? ` (${group})` : ''}: ${ids.map(labelOf).join(', ')}`;
}

// A number as the farmer wrote it ("2,5" or "2.5"), or null when it is not one.
function amount(value) {
  const n = typeof value === 'string' ? Number(value.trim().replace(',', '.')) : value;
  return typeof n === 'number' && Number.isFinite(n) && n > 0 ? n : null;
}

// How much was given, a line each: each animal's dose, the number of doses of the course, and
// the whole quantity over `head` animals ("20 ml each", "3 doses", "120 ml in all"). Without a
// dose that reads as a number only what is known is said.
export function entryQuantity(entry, head) {
  const unit = entry.doseUnit ? ` ${entry.doseUnit}` : '';
  const doses = amount(entry.doseCount) ?? 1;
  const dose = amount(entry.dose);
  const parts = [];
  if (entry.dose) parts.push(`${entry.dose}${unit} each`);
  parts.push(`${doses} dose${doses === 1 ? '' : 's'}`);
  // A dose per kilogram gives no total without each animal's weight.
  if (dose !== null && head > 0 && !/\/\s*kg/i.test(entry.doseUnit || '')) {
    parts.push(`${Math.round(dose * doses * head * 1000) / 1000}${unit} in all`);
  }
  return parts;
}

// The species of an entry's animals, each once, in the order met; `speciesOf(animalId)` names one.
export function entrySpecies(entry, speciesOf) {
  return [...new Set(entry.records.map((r) => speciesOf(r.animalId)).filter(Boolean))].join(', ');
}
