import { canonicalTags } from './tags.js';
import { lifeOf, lifeStatus, recordsByAnimal } from './life.js';

// The farm document: one JSON object holding the whole farm. Records point to animals by id;
// photos live in their own list so that the lists of animals and records stay small.

// 2: photos are files of the data folder; the document keeps their id, name, size and dimensions.
// 3: medicines carry their withdrawal per species and product (`periods`).
// 4: records may be milk releases (`milkRelease`), a type a version 3 reader would refuse.
export const CURRENT_SCHEMA_VERSION = 4;

export const COLLECTIONS = ['locations', 'groups', 'medicines', 'animals', 'records', 'photos'];

// Lists added after version 1: a document written before them lacks them, and is still whole.
export const LATER_COLLECTIONS = ['purchases', 'batches', 'batchRecords'];

export const COMMON_SPECIES = ['Cattle', 'Sheep', 'Goats', 'Pigs', 'Poultry', 'Horses'];

// "off": moved off to another holding, which ends the animal's time on the register like a sale.
export const STATUSES = ['active', 'sold', 'dead', 'culled', 'off'];

// An animal entered by mistake stays in the document, marked, and leaves every list and count.
export function isEnteredInError(animal) {
  return animal.enteredInError === true;
}

// On the register now: on the farm, and not a mistake. What the lists and their counts show.
// A young weaned into a batch (`batchId`) is the batch's from then on: its time on the register ended.
export function isOnRegister(animal) {
  return animal.status === 'active' && !isEnteredInError(animal) && !animal.batchId;
}

export function createEmptyDocument(nowIso = new Date().toISOString()) {
  return {
    schemaVersion: CURRENT_SCHEMA_VERSION,
    farm: { name: '', holdingNumber: '', keeper: '', address: '', createdAt: nowIso },
    settings: { species: [], lastBackupAt: null, dateOrder: 'dmy', currency: 'GBP', keptSpecies: [], setupDone: false },
    locations: [],
    groups: [],
    medicines: [],
    animals: [],
    records: [],
    photos: [],
    purchases: [],
    dueStates: [],
  };
}

// Fills what an older or hand-edited document may lack, so that the screens need no checks.
export function withDefaults(doc) {
  const empty = createEmptyDocument('');
  doc.farm = { ...empty.farm, ...doc.farm };
  doc.settings = { ...empty.settings, ...doc.settings };
  if (!Array.isArray(doc.settings.species)) doc.settings.species = [];
  for (const name of LATER_COLLECTIONS) if (!Array.isArray(doc[name])) doc[name] = [];
  if (!Array.isArray(doc.settings.keptSpecies)) doc.settings.keptSpecies = [];
  if (!Array.isArray(doc.dueStates)) doc.dueStates = [];
  for (const a of doc.animals) {
    if (!STATUSES.includes(a.status)) a.status = 'active';
    Object.assign(a, canonicalTags(a));
    if (!Array.isArray(a.photoIds)) a.photoIds = [];
    if (a.onFarm === undefined) a.onFarm = true;
  }
  for (const r of doc.records) {
    if (!Array.isArray(r.photoIds)) r.photoIds = [];
  }
  settleStatuses(doc);
  return doc;
}

// The status kept on each animal is a copy of what its life gives (rules/life.js), made again at
// every start: a document written before moves off ended an animal's time on the register, or
// merged from another computer, is read as its records say.
function settleStatuses(doc) {
  const records = recordsByAnimal(doc.records);
  for (const a of doc.animals) {
    const settled = lifeStatus(lifeOf(a, records.get(a.id) || []), a);
    // Only what differs is written, so an entry the records agree with is read as it was stored.
    const differs = settled.status !== a.status || (settled.statusDate || null) !== (a.statusDate || null);
    if (differs) Object.assign(a, settled);
  }
}
