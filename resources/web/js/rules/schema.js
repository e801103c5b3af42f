import { canonicalTags } from './tags.js';

// The farm document: one JSON object holding the whole farm. Records point to animals by id;
// photos live in their own list so that the lists of animals and records stay small.

// 2: photos are files of the data folder; the document keeps their id, name, size and dimensions.
export const CURRENT_SCHEMA_VERSION = 2;

export const COLLECTIONS = ['locations', 'groups', 'medicines', 'animals', 'records', 'photos'];

// Lists added after version 1: a document written before them lacks them, and is still whole.
export const LATER_COLLECTIONS = ['purchases', 'batches', 'batchRecords'];

export const COMMON_SPECIES = ['Cattle', 'Sheep', 'Goats', 'Pigs', 'Poultry', 'Horses'];

export const STATUSES = ['active', 'sold', 'dead', 'culled'];

// An animal entered by mistake stays in the document, marked, and leaves every list and count.
export function isEnteredInError(animal) {
  return animal.enteredInError === true;
}

// On the register now: on the farm, and not a mistake. What the lists and their counts show.
export function isOnRegister(animal) {
  return animal.status === 'active' && !isEnteredInError(animal);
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
  return doc;
}
