// The medicine book on paper: a treatment given to many animals at once (one event) is one entry,
// the medicine, dates, dose and withdrawal written once, then the animals. Records made together
// but differing in what the book shows (a dose, a batch) stay entries of their own.

const SHARED = [
  'type', 'date', 'lastDoseDate', 'medicine', 'medicineId', 'batch', 'dose', 'doseUnit', 'route', 'reason',
  'givenBy', 'meatDays', 'milkDays', 'notForMilk', 'meatClearDate', 'milkClearDate', 'notes',
  'periods', 'cascade', 'doseTime', 'milkClearMilking', 'eggsClearDate', 'doseCount',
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
