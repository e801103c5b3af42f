// The farm in memory: the document plus the lookups that the screens need (animals by id, records
// by animal, who is in withdrawal today, the search index). Every change goes through here, so
// the lookups stay true and listeners (the screens and the saver) hear about it once.
import { newId } from '../rules/ids.js';
import { canonicalTags, findTagConflicts } from '../rules/tags.js';
import { buildSearchIndex } from '../rules/search.js';
import { isLiveTreatment, withdrawalStatus, isInWithdrawal } from '../rules/withdrawal.js';
import { milkingMinutes } from '../rules/milkings.js';
import {
  animalChanges, makeRecords, movementOrigin, offspringOf, statusFromRecords, withClearDates,
} from '../rules/records.js';
import { COMMON_SPECIES, isOnRegister } from '../rules/schema.js';
import { useDateOrder } from '../rules/dates.js';
import { batchCount, batchRecordProblem, batchesOnHolding } from '../rules/batches.js';

export class Farm {
  constructor(doc, { today, nowIso = () => new Date().toISOString() }) {
    this.today = today;
    this.nowIso = nowIso;
    this.listeners = new Set();
    this.load(doc);
  }

  load(doc) {
    this.doc = doc;
    useDateOrder(doc.settings.dateOrder);
    this.version = (this.version || 0) + 1;
    this.reindexAll();
  }

  // While saving is off nothing typed could be kept: every change is refused with the reason, so
  // that no edit is taken in and lost at quit.
  lock(reason) { this.lockedReason = reason; }

  unlock() { this.lockedReason = null; }

  refusal() { return this.lockedReason ? { ok: false, errors: [this.lockedReason] } : null; }

  onChange(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  changed(what) {
    this.version++;
    for (const l of this.listeners) {
      // A failing screen must not undo or hide a change that has been made.
      try { l(what); } catch (e) { queueMicrotask(() => { throw e; }); }
    }
  }

  reindexAll() {
    const d = this.doc;
    this.animalsById = new Map(d.animals.map((a) => [a.id, a]));
    this.locationsById = new Map(d.locations.map((x) => [x.id, x]));
    this.groupsById = new Map(d.groups.map((x) => [x.id, x]));
    this.medicinesById = new Map(d.medicines.map((x) => [x.id, x]));
    this.photosById = new Map(d.photos.map((x) => [x.id, x]));
    this.recordsById = new Map();
    this.recordsByAnimal = new Map();
    for (const r of d.records) this.indexRecord(r);
    this.recomputeWithdrawal();
    this.searchIndex = null;
  }

  indexRecord(r) {
    this.recordsById.set(r.id, r);
    let list = this.recordsByAnimal.get(r.animalId);
    if (!list) this.recordsByAnimal.set(r.animalId, (list = []));
    list.push(r);
  }

  recomputeWithdrawal(animalIds = null) {
    if (!animalIds) this.withdrawal = new Map();
    const ids = animalIds || new Set(this.doc.records.filter(isLiveTreatment).map((r) => r.animalId));
    for (const id of ids) {
      const status = this.withdrawalOn(id, this.today);
      if (isInWithdrawal(status)) this.withdrawal.set(id, status);
      else this.withdrawal.delete(id);
    }
  }

  setToday(today) {
    if (today === this.today) return;
    this.today = today;
    this.recomputeWithdrawal();
    this.changed({ kind: 'day' });
  }

  // --- reading -----------------------------------------------------------------------------

  animal(id) { return this.animalsById.get(id) || null; }

  recordsOf(animalId, { includeDeleted = false } = {}) {
    const list = this.recordsByAnimal.get(animalId) || [];
    return (includeDeleted ? list : list.filter((r) => !r.deleted))
      .slice().sort((a, b) => (b.date || '').localeCompare(a.date || '')
        || (b.createdAt || '').localeCompare(a.createdAt || ''));
  }

  withdrawalOf(animalId) { return this.withdrawal.get(animalId) || null; }

  // Withdrawal as the lists count it: animals on the register now, like the lists themselves.
  isInWithdrawalNow(animalId) {
    const animal = this.animalsById.get(animalId);
    return !!animal && isOnRegister(animal) && this.withdrawal.has(animalId);
  }

  // Animals and the head of batches in withdrawal today.
  countInWithdrawalNow() {
    let n = 0;
    for (const id of this.withdrawal.keys()) if (this.isInWithdrawalNow(id)) n++;
    for (const b of this.batchesNow()) if (b.inWithdrawal) n += b.count;
    return n;
  }

  withdrawalOn(animalId, dayIso) {
    const animal = this.animalsById.get(animalId);
    return withdrawalStatus(this.recordsByAnimal.get(animalId) || [], dayIso,
      { milking: !animal || animal.sex !== 'male', minutes: this.milkingMinutes() });
  }

  // The farm's milking times, minutes of the day: where a milk withdrawal ends.
  milkingMinutes() { return milkingMinutes(this.doc.settings); }

  locationName(id) { return (this.locationsById.get(id) || {}).name || ''; }

  groupName(id) { return (this.groupsById.get(id) || {}).name || ''; }

  speciesList() {
    const seen = new Map();
    for (const s of [...COMMON_SPECIES, ...this.doc.settings.species, ...this.doc.animals.map((a) => a.species)]) {
      if (s && !seen.has(s.toLowerCase())) seen.set(s.toLowerCase(), s);
    }
    return [...seen.values()];
  }

  getSearchIndex() {
    if (!this.searchIndex) {
      this.searchIndex = buildSearchIndex(this.doc.animals, (a) => ({
        group: this.groupName(a.groupId), location: this.locationName(a.locationId),
      }));
    }
    return this.searchIndex;
  }

  children(animalId) {
    return this.doc.animals.filter((a) => (a.damId === animalId || a.sireId === animalId) && !a.enteredInError);
  }

  // --- changing ----------------------------------------------------------------------------

  // Adds or updates an animal; refuses clashing tags with their messages.
  saveAnimal(fields) {
    if (this.lockedReason) return this.refusal();
    const now = this.nowIso();
    const existing = fields.id ? this.animalsById.get(fields.id) : null;
    const candidate = existing ? { ...existing, ...fields } : {
      officialTag: '', managementTag: '', electronicTag: '', name: '', species: '', breed: '', sex: 'unknown',
      castrated: false, birthDate: '', damId: null, sireId: null, sireText: '', origin: 'born', originDate: '',
      originFrom: '', groupId: null, locationId: null, onFarm: true, status: 'active', statusDate: null,
      statusReason: '', notes: '', photoIds: [], createdAt: now, ...fields, id: newId('a'),
    };
    Object.assign(candidate, canonicalTags(candidate));
    const errors = findTagConflicts(this.doc.animals, candidate);
    if (errors.length) return { ok: false, errors };
    candidate.updatedAt = now;
    if (existing) {
      Object.assign(existing, candidate);
    } else {
      this.doc.animals.push(candidate);
      this.animalsById.set(candidate.id, candidate);
    }
    this.rememberSpecies(candidate.species);
    this.searchIndex = null;
    this.changed({ kind: 'animal', id: candidate.id });
    return { ok: true, animal: existing || candidate };
  }

  // An animal entered by mistake is marked, never removed; put back, its tags must still be free.
  markEnteredInError(animalId, inError) {
    if (this.lockedReason) return this.refusal();
    const animal = this.animalsById.get(animalId);
    if (!animal) return { ok: false, errors: ['That animal is not in the register.'] };
    if (!inError) {
      const errors = findTagConflicts(this.doc.animals, { ...animal, enteredInError: false });
      if (errors.length) return { ok: false, errors };
    }
    const now = this.nowIso();
    Object.assign(animal, { enteredInError: inError, enteredInErrorAt: inError ? now : null, updatedAt: now });
    this.searchIndex = null;
    this.changed({ kind: 'animal', id: animalId });
    return { ok: true, animal };
  }

  rememberSpecies(species) {
    const s = (species || '').trim();
    if (!s) return;
    const known = [...COMMON_SPECIES, ...this.doc.settings.species].some((x) => x.toLowerCase() === s.toLowerCase());
    if (!known) this.doc.settings.species.push(s);
  }

  // Records `fields` for each animal; a birth also adds its young. `perAnimal(id, i)` adds the
  // fields that differ per animal (a share of a lot's price). A move's origin is each animal's
  // place at the time. Returns what was added.
  addRecords(fields, animalIds, young = [], perAnimal = () => ({})) {
    if (this.lockedReason) return this.refusal();
    const now = this.nowIso();
    const records = makeRecords(fields, animalIds, now, this.milkingMinutes(), (id, i) => ({
      ...(fields.type === 'movement'
        ? { fromLocationId: movementOrigin(fields, this.animalsById.get(id), this.recordsByAnimal.get(id)) } : {}),
      ...perAnimal(id, i),
    }));
    const offspring = [];
    if (fields.type === 'birth') {
      for (const record of records) {
        const dam = this.animalsById.get(record.animalId);
        const born = offspringOf(dam, record, young, now);
        const clash = born.flatMap((b) => findTagConflicts([...this.doc.animals, ...offspring, ...born], b));
        if (clash.length) return { ok: false, errors: clash };
        record.offspringIds = born.map((b) => b.id);
        offspring.push(...born);
      }
    }
    for (const animal of offspring) {
      this.doc.animals.push(animal);
      this.animalsById.set(animal.id, animal);
    }
    for (const record of records) {
      this.doc.records.push(record);
      this.indexRecord(record);
      this.applyToAnimal(record);
    }
    this.recomputeWithdrawal(new Set(animalIds));
    this.searchIndex = null;
    this.changed({ kind: 'records', ids: records.map((r) => r.id) });
    return { ok: true, records, offspring };
  }

  applyToAnimal(record) {
    const animal = this.animalsById.get(record.animalId);
    const change = animal && animalChanges(animal, record);
    if (change) Object.assign(animal, change, { updatedAt: this.nowIso() });
  }

  updateRecord(id, fields) {
    if (this.lockedReason) return this.refusal();
    const record = this.recordsById.get(id);
    if (!record) return { ok: false, errors: ['That record no longer exists.'] };
    Object.assign(record, withClearDates({ ...record, ...fields, id, animalId: record.animalId, type: record.type },
      this.milkingMinutes()),
      { updatedAt: this.nowIso() });
    this.applyToAnimal(record);
    this.recomputeWithdrawal(new Set([record.animalId]));
    this.changed({ kind: 'records', ids: [id] });
    return { ok: true, record };
  }

  deleteRecord(id) {
    if (this.lockedReason) return;
    const record = this.recordsById.get(id);
    if (!record || record.deleted) return;
    record.deleted = true;
    record.deletedAt = this.nowIso();
    const animal = this.animalsById.get(record.animalId);
    if (animal && (record.type === 'sale' || record.type === 'death')) {
      Object.assign(animal, statusFromRecords(this.recordsByAnimal.get(animal.id) || []), { updatedAt: this.nowIso() });
      this.searchIndex = null;
    }
    this.recomputeWithdrawal(new Set([record.animalId]));
    this.changed({ kind: 'records', ids: [id] });
  }

  saveListItem(listName, fields, prefix) {
    if (this.lockedReason) return this.refusal();
    const list = this.doc[listName];
    const map = { locations: this.locationsById, groups: this.groupsById, medicines: this.medicinesById }[listName];
    const name = (fields.name || '').trim();
    if (!name) return { ok: false, errors: ['A name is needed.'] };
    const clash = list.find((x) => x.id !== fields.id && !x.archived
      && x.name.trim().toLowerCase() === name.toLowerCase());
    if (clash) return { ok: false, errors: [`"${name}" is already on the list.`] };
    let item = fields.id ? map.get(fields.id) : null;
    if (item) {
      Object.assign(item, fields, { name, updatedAt: this.nowIso() });
    } else {
      item = { archived: false, ...fields, name, id: newId(prefix), createdAt: this.nowIso() };
      list.push(item);
      map.set(item.id, item);
    }
    this.searchIndex = null;
    this.changed({ kind: listName, id: item.id });
    return { ok: true, item };
  }

  addPhotos(photos, owner) {
    if (this.lockedReason) return;
    for (const p of photos) {
      // Stored photos come with the id their files bear.
      const photo = { ...p, id: p.id || newId('p'), addedAt: this.nowIso() };
      this.doc.photos.push(photo);
      this.photosById.set(photo.id, photo);
      owner.photoIds = [...(owner.photoIds || []), photo.id];
    }
    owner.updatedAt = this.nowIso();
    this.changed({ kind: 'photos' });
  }

  // Records made together share one copy of each photo in the document.
  addSharedPhotos(photos, records) {
    if (this.lockedReason || !records.length) return;
    const [first, ...others] = records;
    for (const record of others) record.photoIds = [];
    this.addPhotos(photos, first);
    for (const record of others) record.photoIds = [...first.photoIds];
  }

  removePhoto(photoId, owner) {
    if (this.lockedReason) return;
    owner.photoIds = (owner.photoIds || []).filter((id) => id !== photoId);
    const stillUsed = this.doc.animals.some((a) => a.photoIds.includes(photoId)) ||
      this.doc.records.some((r) => (r.photoIds || []).includes(photoId));
    if (!stillUsed) {
      this.doc.photos = this.doc.photos.filter((p) => p.id !== photoId);
      this.photosById.delete(photoId);
    }
    // The files stay until a tidy-up finds that no snapshot names them either.
    this.changed({ kind: 'photos', removed: !stillUsed });
  }

  updateFarmDetails(fields) {
    if (this.lockedReason) return;
    Object.assign(this.doc.farm, fields);
    this.changed({ kind: 'farm' });
  }

  // A change of how dates are written redraws every screen; the others only what shows them. A
  // field given as undefined is removed, so that its usual value applies again.
  updateSettings(fields) {
    if (this.lockedReason) return;
    for (const [key, value] of Object.entries(fields)) {
      if (value === undefined) delete this.doc.settings[key];
      else this.doc.settings[key] = value;
    }
    if ('dateOrder' in fields) useDateOrder(this.doc.settings.dateOrder);
    if ('milkingTimes' in fields) this.recomputeWithdrawal();
    this.changed({ kind: 'dateOrder' in fields ? 'display' : 'settings' });
  }

  noteBackup(whenIso) {
    if (this.lockedReason) return;
    this.doc.settings.lastBackupAt = whenIso;
    this.changed({ kind: 'settings' });
  }

  // The document as a back-up taken at `whenIso` holds it, the farm itself left as it is (a
  // download that is never saved must not count as a back-up).
  documentBackedUpAt(whenIso) {
    return { ...this.doc, settings: { ...this.doc.settings, lastBackupAt: whenIso } };
  }

  // Who gave the last treatment, offered in the next one; kept with the records being added,
  // whose change saves it.
  rememberGivenBy(name) {
    if (this.lockedReason || !name) return;
    this.doc.settings.lastGivenBy = name;
  }

  // A purchase for the medicine cabinet; a correction keeps the purchase's id, so the
  // treatments given from it still point to it.
  savePurchase(fields) {
    if (this.lockedReason) return this.refusal();
    const now = this.nowIso();
    if (!Array.isArray(this.doc.purchases)) this.doc.purchases = [];
    let purchase = fields.id ? this.doc.purchases.find((p) => p.id === fields.id) : null;
    if (purchase) {
      Object.assign(purchase, fields, { id: purchase.id, updatedAt: now });
    } else {
      purchase = { ...fields, id: newId('mp'), deleted: false, createdAt: now, updatedAt: now };
      this.doc.purchases.push(purchase);
    }
    this.changed({ kind: 'purchases', id: purchase.id });
    return { ok: true, purchase };
  }

  // Entered in error: kept in the document, left out of the cabinet and its stock.
  markPurchaseInError(id) {
    if (this.lockedReason) return;
    const purchase = (this.doc.purchases || []).find((p) => p.id === id);
    if (!purchase || purchase.deleted) return;
    Object.assign(purchase, { deleted: true, deletedAt: this.nowIso() });
    this.changed({ kind: 'purchases', id });
  }

  // A batch: animals of a species kept as a count under one identity (rules/batches.js).
  saveBatch(fields) {
    if (this.lockedReason) return this.refusal();
    const species = (fields.species || '').trim();
    const mark = (fields.mark || '').trim();
    if (!species) return { ok: false, errors: ['Say which species the batch is.'] };
    if (!mark) return { ok: false, errors: ['Give the batch its identity (the batch tag, as the flock mark).'] };
    if (!Array.isArray(this.doc.batches)) this.doc.batches = [];
    let batch = fields.id ? this.doc.batches.find((b) => b.id === fields.id) : null;
    if (batch) {
      Object.assign(batch, fields, { id: batch.id, species, mark, updatedAt: this.nowIso() });
    } else {
      batch = { name: '', ...fields, species, mark, id: newId('b'), createdAt: this.nowIso() };
      this.doc.batches.push(batch);
    }
    this.changed({ kind: 'batches', id: batch.id });
    return { ok: true, batch };
  }

  // One fact about a batch with its count; refused when more would leave than it holds that day.
  addBatchRecord(batchId, fields) {
    if (this.lockedReason) return this.refusal();
    if (!(this.doc.batches || []).some((b) => b.id === batchId)) return { ok: false, errors: ['No such batch.'] };
    const problem = batchRecordProblem(fields, batchCount(this.doc.batchRecords, batchId, fields.date), this.today);
    if (problem) return { ok: false, errors: [problem] };
    if (!Array.isArray(this.doc.batchRecords)) this.doc.batchRecords = [];
    const now = this.nowIso();
    const record = withClearDates({
      ...fields, count: Number(fields.count), batchId, id: newId('br'), deleted: false, createdAt: now, updatedAt: now,
    }, this.milkingMinutes());
    this.doc.batchRecords.push(record);
    this.changed({ kind: 'batchRecords', id: record.id });
    return { ok: true, record };
  }

  markBatchRecordInError(id) {
    if (this.lockedReason) return;
    const record = (this.doc.batchRecords || []).find((r) => r.id === id);
    if (!record || record.deleted) return;
    Object.assign(record, { deleted: true, deletedAt: this.nowIso() });
    this.changed({ kind: 'batchRecords', id });
  }

  batchesNow() { return batchesOnHolding(this.doc, this.today); }

  // A whole import is one change (one save, one redraw); the sale and death records among it set
  // the status of the animals they belong to, as recorded ones do.
  addImported({ animals = [], records = [], groups = [], locations = [], medicines = [], species = [] }) {
    if (this.lockedReason) return this.refusal();
    const d = this.doc;
    const lists = [[d.groups, groups], [d.locations, locations], [d.medicines, medicines], [d.animals, animals],
      [d.records, records]];
    for (const list of lists) {
      for (const item of list[1]) list[0].push(item);
    }
    for (const s of species) this.rememberSpecies(s);
    this.reindexAll();
    for (const record of records) this.applyToAnimal(record);
    this.changed({ kind: 'import' });
    return { ok: true };
  }

  replaceDocument(doc) {
    this.load(doc);
    this.changed({ kind: 'replaced' });
  }
}
