// The farm in memory: the document plus the lookups that the screens need (animals by id, records
// by animal, who is in withdrawal today, the search index). Every change of the document goes
// through one step, #change: refused while saving is off, written through an edit that tells it
// as data (the stream of changes, see resources/web/README.md), and announced once, so that the
// lookups stay true and listeners (the screens and the saver) hear about it once.
import { FarmEdit, revertChange } from './farm_edit.js';
import { choiceWrites, writeDrawnFarm } from './farm_merge.js';
import { DUE_STATES } from './due_state.js';
import { newId } from '../rules/ids.js';
import { canonicalTags, findTagConflicts } from '../rules/tags.js';
import { buildSearchIndex } from '../rules/search.js';
import { isLiveTreatment, lastDoseDate, withdrawalStatus, isInWithdrawal } from '../rules/withdrawal.js';
import { milkingMinutes } from '../rules/milkings.js';
import { milkIsSold } from '../rules/milk_sold.js';
import { isNeverForFood } from '../rules/food_chain.js';
import { MILK_RELEASE, releaseProblems, releasesByTreatment } from '../rules/milk_release.js';
import {
  animalChanges, makeRecords, movementOrigin, offspringOf, withClearDates,
} from '../rules/records.js';
import { lifeOf, lifeStatus } from '../rules/life.js';
import { animalDateProblems, batchDateProblem, recordDateProblems } from '../rules/life_dates.js';
import { COMMON_SPECIES, isOnRegister } from '../rules/schema.js';
import { useDateOrder } from '../rules/dates.js';
import { batchChangeProblem, batchCount, batchRecordProblem, batchesOnHolding } from '../rules/batches.js';
import { littersOnHolding, weaningProblem } from '../rules/litters.js';

export class Farm {
  constructor(doc, { today, nowIso = () => new Date().toISOString() }) {
    this.today = today;
    this.nowIso = nowIso;
    this.listeners = new Set();
    // The changes made in this run, oldest first (never part of the document).
    this.stream = [];
    this.lastSeq = 0;
    this.#load(doc);
  }

  #load(doc) {
    this.doc = doc;
    useDateOrder(doc.settings.dateOrder);
    this.version = (this.version || 0) + 1;
    this.#reindexAll();
  }

  // While saving is off nothing typed could be kept: every change is refused with the reason, so
  // that no edit is taken in and lost at quit.
  lock(reason) { this.lockedReason = reason; }

  unlock() { this.lockedReason = null; }

  onChange(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  #announce(what) {
    this.version++;
    for (const l of this.listeners) {
      // A failing screen must not undo or hide a change that has been made.
      try { l(what); } catch (e) { queueMicrotask(() => { throw e; }); }
    }
  }

  #reindexAll() {
    const d = this.doc;
    this.animalsById = new Map(d.animals.map((a) => [a.id, a]));
    this.locationsById = new Map(d.locations.map((x) => [x.id, x]));
    this.groupsById = new Map(d.groups.map((x) => [x.id, x]));
    this.medicinesById = new Map(d.medicines.map((x) => [x.id, x]));
    this.photosById = new Map(d.photos.map((x) => [x.id, x]));
    this.recordsById = new Map();
    this.recordsByAnimal = new Map();
    for (const r of d.records) this.#indexRecord(r);
    this.#recomputeWithdrawal();
    this.searchIndex = null;
  }

  // The indexes after a change of the parts indexed by id: what its steps added, took out or set,
  // and the withdrawal of the animals they touched, not the whole farm again. A change of the
  // medicines or the settings (the milkings), which any animal's withdrawal may read, is whole.
  #reindexSteps(steps) {
    if (steps.some((step) => !STEP_INDEXED.has(step.part))) return this.#reindexAll();
    const animals = new Set();
    for (const { part, item, added, removed } of steps) {
      if (part === 'records') {
        this.#reindexRecord(item, { added, removed });
        animals.add(item.animalId);
      } else if (part !== 'conflicts') {
        const byId = this[`${part}ById`];
        if (removed) byId.delete(item.id);
        else byId.set(item.id, item);
        if (part === 'animals') animals.add(item.id);
      }
    }
    this.#recomputeWithdrawal(animals);
    this.searchIndex = null;
  }

  #reindexRecord(record, { added, removed }) {
    if (added) return this.#indexRecord(record);
    if (!removed) return;
    this.recordsById.delete(record.id);
    const list = this.recordsByAnimal.get(record.animalId) || [];
    if (list.includes(record)) list.splice(list.indexOf(record), 1);
  }

  #indexRecord(r) {
    this.recordsById.set(r.id, r);
    let list = this.recordsByAnimal.get(r.animalId);
    if (!list) this.recordsByAnimal.set(r.animalId, (list = []));
    list.push(r);
  }

  #recomputeWithdrawal(animalIds = null) {
    if (!animalIds) this.withdrawal = new Map();
    const ids = animalIds || new Set(this.doc.records.filter(isLiveTreatment).map((r) => r.animalId));
    for (const id of ids) {
      // An animal out of the food chain for good is excluded, not waiting: its meat never clears.
      const status = isNeverForFood(this.animalsById.get(id)) ? null : this.withdrawalOn(id, this.today);
      if (status && isInWithdrawal(status)) this.withdrawal.set(id, status);
      else this.withdrawal.delete(id);
    }
  }

  // A new day changes what is shown, not the document: announced, with no change in the stream.
  setToday(today) {
    if (today === this.today) return;
    this.today = today;
    this.#recomputeWithdrawal();
    this.#announce({ kind: 'day' });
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
      { milking: !animal || animal.sex !== 'male', milkSold: !animal || milkIsSold(this.doc.settings, animal.species),
        minutes: this.milkingMinutes() });
  }

  // The farm's milking times, minutes of the day: where a milk withdrawal ends.
  milkingMinutes() { return milkingMinutes(this.doc.settings); }

  // The vet's direction that counts for a treatment's milk not for people, or null.
  milkReleaseOf(treatment) {
    return releasesByTreatment(this.recordsByAnimal.get(treatment.animalId) || []).get(treatment.id) || null;
  }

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

  // The document as a back-up taken at `whenIso` holds it, the farm itself left as it is (a
  // download that is never saved must not count as a back-up).
  documentBackedUpAt(whenIso) {
    return { ...this.doc, settings: { ...this.doc.settings, lastBackupAt: whenIso } };
  }

  batchesNow() { return batchesOnHolding(this.doc, this.today); }

  // Litters kept as counts on their dams and not yet weaned (rules/litters.js).
  littersNow() { return littersOnHolding(this.doc, this.today); }

  batch(id) { return (this.doc.batches || []).find((b) => b.id === id) || null; }

  batchRecord(id) { return (this.doc.batchRecords || []).find((r) => r.id === id) || null; }
  lifeOf(animalId) {
    const animal = this.animalsById.get(animalId);
    return animal ? lifeOf(animal, this.recordsByAnimal.get(animalId) || []) : null;
  }

  // The register entry's dates against its dam's and its records; checked when they change, so
  // that an older entry that does not fit can still be edited otherwise.
  animalDateProblems(existing, candidate) {
    const dated = ['birthDate', 'origin', 'originDate', 'damId'];
    if (existing && dated.every((k) => existing[k] === candidate[k])) return [];
    const records = existing ? this.recordsOf(existing.id).filter((r) => r.type !== 'birth') : [];
    return animalDateProblems(candidate, {
      dam: candidate.damId ? this.animalsById.get(candidate.damId) : null,
      earliestRecord: records[records.length - 1] || null,
    });
  }

  // What keeps a record of `fields` from fitting the lives of these animals (rules/life_dates.js);
  // `exceptId` is the record being corrected, left out of the life it is checked against.
  recordLifeProblems(fields, animalIds, exceptId = null) {
    const purchase = fields.purchaseId ? (this.doc.purchases || []).find((p) => p.id === fields.purchaseId) : null;
    const problems = [batchDateProblem(fields, purchase)].filter(Boolean);
    for (const id of animalIds) {
      const animal = this.animalsById.get(id);
      if (!animal) continue;
      // Marked, not dropped: a status its own record explains is not read as a departure of its own.
      const records = (this.recordsByAnimal.get(id) || [])
        .map((r) => (r.id === exceptId ? { ...r, deleted: true } : r));
      problems.push(...recordDateProblems(fields, animal, lifeOf(animal, records)));
    }
    return problems.length > 6 ? [...problems.slice(0, 5), `And ${problems.length - 5} more like these.`] : problems;
  }

  // The changes made after the one numbered `seq` (all of them for 0), oldest first.
  changesSince(seq = 0) { return this.stream.filter((change) => change.seq > seq); }

  // --- changing ----------------------------------------------------------------------------

  // The one way the farm changes. `apply(edit)` makes the change through `edit` and returns the
  // mutator's answer; a refusal ({ ok: false, errors }) or a fault leaves the document as it was.
  // A change that wrote something is kept in the stream and announced as `{ kind: screens,
  // change }`, `screens` telling the screens what to draw again.
  #change(kind, screens, apply) {
    if (this.lockedReason) return { ok: false, errors: [this.lockedReason] };
    const edit = new FarmEdit(this.doc);
    let result;
    try {
      result = apply(edit);
    } catch (e) {
      console.error(e);
      result = { ok: false, errors: [`The change could not be made: ${(e && e.message) || e}`] };
    }
    const change = edit.describe(kind, this.lastSeq + 1, this.nowIso());
    if (!result.ok) {
      if (change.edits.length) this.#giveUp(change);
      return result;
    }
    if (change.edits.length) {
      this.lastSeq = change.seq;
      this.stream.push(change);
      this.#announce({ kind: screens, change });
    }
    return result;
  }

  // Takes back the change numbered `seq` in one change of its own, while it is the last one made:
  // after that its facts may have been built on, and the farmer is told so instead.
  undoChange(seq) {
    return this.#change('undoChange', 'undo', (edit) => {
      const change = this.stream.at(-1);
      if (!change || change.seq !== seq || change.kind === 'replaceDocument' || change.kind === 'undoChange') {
        return { ok: false, errors: ['The farm has changed since, so this can no longer be undone in one step.'] };
      }
      for (const step of [...change.edits].reverse()) this.#takeBack(edit, step);
      this.#reindexAll();
      return { ok: true, undone: change };
    });
  }

  #takeBack(edit, step) {
    const list = this.doc[step.part];
    const item = step.part === 'farm' || step.part === 'settings' ? list
      : (list || []).find((x) => x && x.id === step.id);
    if (step.removed) edit.add(step.part, JSON.parse(JSON.stringify(step.removed)));
    else if (!item) return;
    else if (step.added) edit.remove(step.part, item);
    else edit.set(step.part, item, Object.fromEntries(Object.entries(step.fields).map(([k, v]) => [k, v.before])));
  }

  // A change refused or failed half-way is taken back out, and the lookups built again.
  #giveUp(change) {
    revertChange(this.doc, change);
    this.#load(this.doc);
  }

  // Adds or updates an animal; refuses clashing tags with their messages.
  saveAnimal(fields) {
    return this.#change('saveAnimal', 'animal', (edit) => this.#putAnimal(edit, fields));
  }

  // Adds several animals in one change (one save, one undo), with `settings` that go with them;
  // the first refusal leaves the farm as it was.
  saveAnimals(fieldsList, settings = {}) {
    return this.#change('saveAnimals', 'animal', (edit) => {
      const animals = [];
      for (const fields of fieldsList) {
        const result = this.#putAnimal(edit, fields);
        if (!result.ok) return result;
        animals.push(result.animal);
      }
      if (Object.keys(settings).length) edit.set('settings', this.doc.settings, settings);
      return { ok: true, animals };
    });
  }

  #putAnimal(edit, fields) {
    const now = this.nowIso();
    const existing = fields.id ? this.animalsById.get(fields.id) : null;
    const candidate = existing ? { ...existing, ...fields } : newAnimal(fields, now);
    Object.assign(candidate, canonicalTags(candidate));
    // Out of the food chain is for good (a passport's declaration cannot be taken back).
    if (isNeverForFood(existing)) candidate.neverForFood = existing.neverForFood;
    else if (!isNeverForFood(candidate)) delete candidate.neverForFood;
    const errors = [...this.animalDateProblems(existing, candidate),
      ...findTagConflicts(this.doc.animals, candidate)];
    if (errors.length) return { ok: false, errors };
    candidate.updatedAt = now;
    if (existing) edit.set('animals', existing, candidate);
    else this.#addAnimal(edit, candidate);
    this.#rememberSpecies(edit, candidate.species);
    this.searchIndex = null;
    // Its species, sex or place in the food chain decide what its treatments withhold.
    if (existing) this.#recomputeWithdrawal(new Set([existing.id]));
    return { ok: true, animal: existing || candidate };
  }

  // An animal entered by mistake is marked, never removed; put back, its tags must still be free.
  markEnteredInError(animalId, inError) {
    return this.#change('markEnteredInError', 'animal', (edit) => {
      const animal = this.animalsById.get(animalId);
      if (!animal) return { ok: false, errors: ['That animal is not in the register.'] };
      if (!inError) {
        const errors = findTagConflicts(this.doc.animals, { ...animal, enteredInError: false });
        if (errors.length) return { ok: false, errors };
      }
      const now = this.nowIso();
      const fields = { enteredInError: inError, enteredInErrorAt: inError ? now : null, updatedAt: now };
      if (inError) edit.markInError('animals', animal, fields);
      else edit.set('animals', animal, fields);
      this.searchIndex = null;
      return { ok: true, animal };
    });
  }

  // Puts the animals into one group (or none) in one change: one save, one redraw.
  setGroup(animalIds, groupId) {
    return this.#change('setGroup', 'animal', (edit) => {
      const now = this.nowIso();
      for (const id of animalIds) {
        const animal = this.animalsById.get(id);
        if (animal) edit.set('animals', animal, { groupId: groupId || null, updatedAt: now });
      }
      this.searchIndex = null;
      return { ok: true };
    });
  }

  #addAnimal(edit, animal) {
    edit.add('animals', animal);
    this.animalsById.set(animal.id, animal);
  }

  #rememberSpecies(edit, species) {
    const s = (species || '').trim();
    if (!s) return;
    const own = this.doc.settings.species;
    const known = [...COMMON_SPECIES, ...own].some((x) => x.toLowerCase() === s.toLowerCase());
    if (!known) edit.set('settings', this.doc.settings, { species: [...own, s] });
  }

  // Records `fields` for each animal; a birth also adds its young. `perAnimal(id, i)` adds the
  // fields that differ per animal (a share of a lot's price). A move's origin is each animal's
  // place at the time. Returns what was added.
  addRecords(fields, animalIds, young = [], perAnimal = () => ({})) {
    return this.#change('addRecords', 'records', (edit) => {
      const unfit = this.recordLifeProblems(fields, animalIds);
      if (unfit.length) return { ok: false, errors: unfit };
      const now = this.nowIso();
      const records = makeRecords(fields, animalIds, now, this.milkingMinutes(), (id, i) => ({
        ...(fields.type === 'movement'
          ? { fromLocationId: movementOrigin(fields, this.animalsById.get(id), this.recordsByAnimal.get(id)) } : {}),
        ...perAnimal(id, i),
      }));
      const born = fields.type === 'birth' ? this.#youngOf(records, young, now) : { offspring: [] };
      if (born.errors) return { ok: false, errors: born.errors };
      for (const animal of born.offspring) this.#addAnimal(edit, animal);
      for (const record of records) {
        edit.add('records', record);
        this.#indexRecord(record);
        this.#applyToAnimal(edit, record);
      }
      this.#recomputeWithdrawal(new Set(animalIds));
      this.searchIndex = null;
      return { ok: true, records, offspring: born.offspring };
    });
  }

  // The young each birth record adds, named on it; `{ errors }` when their tags clash.
  #youngOf(records, young, now) {
    const offspring = [];
    for (const record of records) {
      const dam = this.animalsById.get(record.animalId);
      const born = offspringOf(dam, record, young, now);
      const errors = born.flatMap((b) => findTagConflicts([...this.doc.animals, ...offspring, ...born], b));
      if (errors.length) return { errors };
      record.offspringIds = born.map((b) => b.id);
      offspring.push(...born);
    }
    return { offspring };
  }

  #applyToAnimal(edit, record) {
    const animal = this.animalsById.get(record.animalId);
    const change = animal && animalChanges(animal, record);
    if (change) edit.set('animals', animal, { ...change, updatedAt: this.nowIso() });
    if (animal) this.#settleStatus(edit, animal);
  }

  // The register's status is the animal's life as its records now give it (rules/life.js): a
  // sale, a death or a move off the holding ends its time on the register, a move back on or a
  // record entered in error brings it back.
  #settleStatus(edit, animal) {
    const status = lifeStatus(this.lifeOf(animal.id), animal);
    if (status.status === animal.status && status.statusDate === animal.statusDate) return;
    edit.set('animals', animal, { ...status, updatedAt: this.nowIso() });
    this.searchIndex = null;
  }

  updateRecord(id, fields) {
    return this.#change('updateRecord', 'records', (edit) => {
      const record = this.recordsById.get(id);
      if (!record) return { ok: false, errors: ['That record no longer exists.'] };
      const unfit = this.recordLifeProblems({ ...record, ...fields }, [record.animalId], id);
      if (unfit.length) return { ok: false, errors: unfit };
      const next = { ...withClearDates({ ...record, ...fields, id, animalId: record.animalId, type: record.type },
        this.milkingMinutes()), updatedAt: this.nowIso() };
      if (fields.deleted === true && !record.deleted) edit.markInError('records', record, next);
      else edit.set('records', record, next);
      this.#applyToAnimal(edit, record);
      this.#recomputeWithdrawal(new Set([record.animalId]));
      return { ok: true, record };
    });
  }

  // When the vet directs that milk held by a medicine not for milk may go for people again: a
  // fact of its own on the animal (rules/milk_release.js), recorded on the day it is made.
  // `fields`: { clearDate, clearTime, clearMilking, vet, notes }.
  recordMilkRelease(treatmentId, fields) {
    return this.#change('recordMilkRelease', 'records', (edit) => {
      const treatment = this.recordsById.get(treatmentId);
      if (!treatment) return { ok: false, errors: ['That treatment is no longer in the farm.'] };
      const problems = releaseProblems(fields, treatment, { lastDose: lastDoseDate(treatment) });
      if (problems.length) return { ok: false, errors: problems };
      const own = { type: MILK_RELEASE, date: this.today, treatmentId, clearDate: fields.clearDate,
        clearTime: fields.clearTime, clearMilking: fields.clearMilking || '', vet: String(fields.vet).trim(),
        notes: fields.notes || '' };
      const unfit = this.recordLifeProblems(own, [treatment.animalId]);
      if (unfit.length) return { ok: false, errors: unfit };
      const [record] = makeRecords(own, [treatment.animalId], this.nowIso(), this.milkingMinutes());
      edit.add('records', record);
      this.#indexRecord(record);
      this.#recomputeWithdrawal(new Set([treatment.animalId]));
      return { ok: true, record };
    });
  }

  // Entered in error: the record stays, marked; a sale or death no longer takes the animal off.
  deleteRecord(id) {
    return this.#change('deleteRecord', 'records', (edit) => {
      const record = this.recordsById.get(id);
      const marked = this.#markInError(edit, 'records', record, 'record');
      if (!marked.ok) return marked;
      const animal = this.animalsById.get(record.animalId);
      if (animal) this.#settleStatus(edit, animal);
      this.#recomputeWithdrawal(new Set([record.animalId]));
      return marked;
    });
  }

  // Marks a fact (a record, a purchase, a batch's record) entered in error: kept, marked.
  #markInError(edit, part, item, noun) {
    if (!item) return { ok: false, errors: [`That ${noun} no longer exists.`] };
    if (item.deleted) return { ok: false, errors: [`That ${noun} is already marked entered in error.`] };
    edit.markInError(part, item, { deleted: true, deletedAt: this.nowIso() });
    return { ok: true, [noun]: item };
  }

  saveListItem(listName, fields, prefix) {
    return this.#change('saveListItem', listName, (edit) => {
      const map = { locations: this.locationsById, groups: this.groupsById, medicines: this.medicinesById }[listName];
      if (!map) return { ok: false, errors: [`There is no list of ${listName}.`] };
      const name = (fields.name || '').trim();
      if (!name) return { ok: false, errors: ['A name is needed.'] };
      const clash = this.doc[listName].find((x) => x.id !== fields.id && !x.archived
        && x.name.trim().toLowerCase() === name.toLowerCase());
      if (clash) return { ok: false, errors: [`"${name}" is already on the list.`] };
      let item = fields.id ? map.get(fields.id) : null;
      if (item) {
        edit.set(listName, item, { ...fields, name, updatedAt: this.nowIso() });
      } else {
        item = { archived: false, ...fields, name, id: newId(prefix), createdAt: this.nowIso() };
        edit.add(listName, item);
        map.set(item.id, item);
      }
      this.searchIndex = null;
      return { ok: true, item };
    });
  }

  // Photos of an animal or a record (`owner`), whose files the shell already holds.
  addPhotos(photos, owner) {
    return this.#change('addPhotos', 'photos', (edit) => {
      const part = this.#partOf(owner);
      if (!part) return { ok: false, errors: [NO_OWNER] };
      return { ok: true, photos: this.#attachPhotos(edit, photos, part, owner) };
    });
  }

  // Records made together share one copy of each photo in the document.
  addSharedPhotos(photos, records) {
    return this.#change('addSharedPhotos', 'photos', (edit) => {
      if (!records.length) return { ok: true, photos: [] };
      if (records.some((r) => this.#partOf(r) !== 'records')) return { ok: false, errors: [NO_OWNER] };
      const [first, ...others] = records;
      const added = this.#attachPhotos(edit, photos, 'records', first);
      for (const record of others) edit.set('records', record, { photoIds: [...first.photoIds] });
      return { ok: true, photos: added };
    });
  }

  #attachPhotos(edit, photos, part, owner) {
    if (!photos.length) return [];
    // Stored photos come with the id their files bear.
    const added = photos.map((p) => ({ ...p, id: p.id || newId('p'), addedAt: this.nowIso() }));
    for (const photo of added) {
      edit.add('photos', photo);
      this.photosById.set(photo.id, photo);
    }
    edit.set(part, owner,
      { photoIds: [...(owner.photoIds || []), ...added.map((p) => p.id)], updatedAt: this.nowIso() });
    return added;
  }

  // Which list of the document holds this very object: photos belong to animals and records.
  #partOf(item) {
    if (item && this.animalsById.get(item.id) === item) return 'animals';
    if (item && this.recordsById.get(item.id) === item) return 'records';
    return null;
  }

  removePhoto(photoId, owner) {
    return this.#change('removePhoto', 'photos', (edit) => {
      const part = this.#partOf(owner);
      if (!part) return { ok: false, errors: [NO_OWNER] };
      edit.set(part, owner, { photoIds: (owner.photoIds || []).filter((id) => id !== photoId) });
      const stillUsed = this.doc.animals.some((a) => (a.photoIds || []).includes(photoId)) ||
        this.doc.records.some((r) => (r.photoIds || []).includes(photoId));
      const photo = this.photosById.get(photoId);
      // The files stay until a tidy-up finds that no snapshot names them either.
      if (!stillUsed && photo) {
        edit.remove('photos', photo);
        this.photosById.delete(photoId);
      }
      return { ok: true, removed: !stillUsed };
    });
  }

  updateFarmDetails(fields) {
    return this.#change('updateFarmDetails', 'farm', (edit) => {
      edit.set('farm', this.doc.farm, fields);
      return { ok: true };
    });
  }

  // A change of how dates are written redraws every screen; the others only what shows them. A
  // field given as undefined is removed, so that its usual value applies again.
  updateSettings(fields) {
    return this.#change('updateSettings', 'dateOrder' in fields ? 'display' : 'settings', (edit) => {
      edit.set('settings', this.doc.settings, fields);
      if ('dateOrder' in fields) useDateOrder(this.doc.settings.dateOrder);
      if ('milkingTimes' in fields || 'milkSoldFor' in fields) this.#recomputeWithdrawal();
      return { ok: true };
    });
  }

  noteBackup(whenIso) {
    return this.#change('noteBackup', 'settings', (edit) => {
      edit.set('settings', this.doc.settings, { lastBackupAt: whenIso });
      return { ok: true };
    });
  }

  // Who gave the last treatment, offered in the next one.
  rememberGivenBy(name) {
    return this.#change('rememberGivenBy', 'settings', (edit) => {
      if (name) edit.set('settings', this.doc.settings, { lastGivenBy: name });
      return { ok: true };
    });
  }

  // A purchase for the medicine cabinet; a correction keeps the purchase's id, so the
  // treatments given from it still point to it.
  savePurchase(fields) {
    return this.#change('savePurchase', 'purchases', (edit) => {
      const now = this.nowIso();
      let purchase = fields.id ? (this.doc.purchases || []).find((p) => p.id === fields.id) : null;
      if (purchase) {
        edit.set('purchases', purchase, { ...fields, id: purchase.id, updatedAt: now });
      } else {
        purchase = { ...fields, id: newId('mp'), deleted: false, createdAt: now, updatedAt: now };
        edit.add('purchases', purchase);
      }
      return { ok: true, purchase };
    });
  }

  // Entered in error: kept in the document, left out of the cabinet and its stock.
  markPurchaseInError(id) {
    return this.#change('markPurchaseInError', 'purchases', (edit) =>
      this.#markInError(edit, 'purchases', (this.doc.purchases || []).find((p) => p.id === id), 'purchase'));
  }

  // A batch: animals of a species kept as a count under one identity (rules/batches.js).
  saveBatch(fields) {
    return this.#change('saveBatch', 'batches', (edit) => {
      const species = (fields.species || '').trim();
      const mark = (fields.mark || '').trim();
      if (!species) return { ok: false, errors: ['Say which species the batch is.'] };
      if (!mark) return { ok: false, errors: ['Give the batch its identity (the batch tag, as the flock mark).'] };
      let batch = fields.id ? (this.doc.batches || []).find((b) => b.id === fields.id) : null;
      if (batch) {
        edit.set('batches', batch, { ...fields, id: batch.id, species, mark, updatedAt: this.nowIso() });
      } else {
        batch = { name: '', ...fields, species, mark, id: newId('b'), createdAt: this.nowIso() };
        edit.add('batches', batch);
      }
      return { ok: true, batch };
    });
  }

  // One fact about a batch with its count; refused when it would leave the batch below nought on
  // its day or any day after.
  addBatchRecord(batchId, fields) {
    return this.#change('addBatchRecord', 'batchRecords', (edit) => {
      if (!(this.doc.batches || []).some((b) => b.id === batchId)) return { ok: false, errors: ['No such batch.'] };
      const now = this.nowIso();
      const record = withClearDates({
        ...fields, count: Number(fields.count), batchId, id: newId('br'), deleted: false,
        createdAt: now, updatedAt: now,
      }, this.milkingMinutes());
      const problem = this.#batchRecordsProblem(record, [...this.#batchRecords(), record]);
      if (problem) return { ok: false, errors: [problem] };
      edit.add('batchRecords', record);
      this.#weanYoung(edit, record, true);
      return { ok: true, record };
    });
  }

  // A batch record put right: its kind, direction and batch stay (another kind of fact is a new
  // record); the count, date and the kind's own fields may change, under the same rule.
  updateBatchRecord(id, fields) {
    return this.#change('updateBatchRecord', 'batchRecords', (edit) => {
      const record = this.#batchRecords().find((r) => r.id === id);
      if (!record) return { ok: false, errors: ['That record no longer exists.'] };
      if (record.deleted) return { ok: false, errors: ['That record is marked entered in error.'] };
      const next = withClearDates({ ...record, ...fields, count: Number(fields.count ?? record.count),
        id, batchId: record.batchId, type: record.type, direction: record.direction, deleted: false,
        ...(record.animalIds ? { animalIds: record.animalIds } : {}) });
      const problem = this.#batchRecordsProblem(next, this.#batchRecords().map((r) => (r === record ? next : r)));
      if (problem) return { ok: false, errors: [problem] };
      edit.set('batchRecords', record, { ...next, updatedAt: this.nowIso() });
      this.#weanYoung(edit, record, true);
      return { ok: true, record };
    });
  }

  markBatchRecordInError(id) {
    return this.#change('markBatchRecordInError', 'batchRecords', (edit) => {
      const record = this.#batchRecords().find((r) => r.id === id);
      const after = this.#batchRecords().map((r) => (r === record ? { ...r, deleted: true } : r));
      const problem = record && !record.deleted && batchChangeProblem(this.#batchRecords(), after, record.batchId);
      if (problem) return { ok: false, errors: [problem] };
      const marked = this.#markInError(edit, 'batchRecords', record, 'record');
      if (marked.ok) this.#weanYoung(edit, record, false);
      return marked;
    });
  }

  // Young weaned into a batch leave the register on the weaning's day (`batchId`, `batchedOn`);
  // the weaning marked entered in error puts them back.
  #weanYoung(edit, weaning, into) {
    for (const id of weaning.animalIds || []) {
      const animal = this.animalsById.get(id);
      if (!animal) continue;
      const fields = into ? { batchId: weaning.batchId, batchedOn: weaning.date } : { batchId: undefined,
        batchedOn: undefined };
      edit.set('animals', animal, { ...fields, updatedAt: this.nowIso() });
    }
    if ((weaning.animalIds || []).length) this.searchIndex = null;
  }

  #batchRecords() { return this.doc.batchRecords || []; }

  // A batch record's own fields, then every day of its batch with the records as they would be.
  #batchRecordsProblem(record, after) {
    const held = batchCount(after.filter((r) => r !== record), record.batchId, record.date);
    return batchRecordProblem(record, held, this.today) ||
      (record.type === 'weaning' ? weaningProblem(this.doc, record) : null) ||
      batchChangeProblem(this.#batchRecords(), after, record.batchId);
  }

  // The farmer's answer to due items: one `dueStates` entry per key, updated in place.
  markDue(items, state) {
    return this.#change('markDue', 'due', (edit) => {
      if (!DUE_STATES.includes(state)) return { ok: false, errors: [`"${state}" is no answer to what falls due.`] };
      const entries = (this.doc.dueStates || []).filter((s) => s && typeof s.key === 'string');
      const byKey = new Map(entries.map((s) => [s.key, s]));
      const at = this.nowIso();
      for (const item of items) {
        const entry = byKey.get(item.key);
        if (entry) {
          edit.set('dueStates', entry, { state, at, dueDate: item.date });
        } else {
          const animalId = item.animalId || null;
          const added = { id: newId('d'), key: item.key, state, at, dueDate: item.date, animalId };
          edit.add('dueStates', added);
          byKey.set(item.key, added);
        }
      }
      return { ok: true };
    });
  }

  // A whole import is one change (one save, one redraw); the sale and death records among it set
  // the status of the animals they belong to, as recorded ones do.
  addImported({ animals = [], records = [], groups = [], locations = [], medicines = [], species = [] }) {
    return this.#change('addImported', 'import', (edit) => {
      for (const [part, items] of Object.entries({ groups, locations, medicines, animals, records })) {
        for (const item of items) edit.add(part, item);
      }
      for (const s of species) this.#rememberSpecies(edit, s);
      this.#reindexAll();
      for (const record of records) this.#applyToAnimal(edit, record);
      return { ok: true };
    });
  }

  // The farm as the computers sharing it have it together (drawn from the merge state), made here
  // as one change, undoable while nothing else has changed. Records from another computer are
  // taken as they are: the checks of entry are for typing, and what no longer fits is a conflict.
  // `touched` (part → ids) names the facts the merge may have changed; without it every fact is
  // compared, and the whole farm indexed again.
  mergeShared(drawn, touched = null) {
    return this.#change('mergeShared', 'merged', (edit) => {
      const facts = writeDrawnFarm(edit, this.doc, drawn, touched);
      if (touched) this.#reindexSteps(edit.steps);
      else this.#reindexAll();
      return { ok: true, facts };
    });
  }

  // The farmer's choice among the values of a conflict listed under "Changed on two computers":
  // written as any change is, which has seen every value and so ends the conflict on every
  // computer; the conflict leaves the list with it.
  chooseConflictValue(conflictId, index) {
    return this.#change('chooseConflictValue', 'merged', (edit) => {
      const conflict = (this.doc.conflicts || []).find((c) => c.id === conflictId);
      const writes = choiceWrites(conflict, index);
      if (!writes) return { ok: false, errors: ['That conflict has been settled already.'] };
      const now = this.nowIso();
      for (const [part, id, fields] of writes) this.#writeChoice(edit, part, id, fields, now);
      edit.remove('conflicts', conflict);
      this.#reindexAll();
      return { ok: true };
    });
  }

  #writeChoice(edit, part, id, fields, now) {
    const single = part === 'farm' || part === 'settings';
    const item = single ? this.doc[part] : (this.doc[part] || []).find((x) => x && x.id === id);
    if (!item) return;
    const stamped = single ? fields : { ...fields, updatedAt: now };
    if (fields.deleted !== undefined) stamped.deletedAt = fields.deleted ? now : null;
    if (fields.enteredInError !== undefined) stamped.enteredInErrorAt = fields.enteredInError ? now : null;
    if (fields.deleted === true || fields.enteredInError === true) edit.markInError(part, item, stamped);
    else edit.set(part, item, stamped);
    const animal = this.animalsById.get(part === 'animals' ? id : item.animalId);
    if (animal) {
      this.#reindexAll();
      this.#settleStatus(edit, animal);
    }
  }

  // A restore stays outside the lock: it is how a locked farm gets out. The stream starts again
  // with it, since the changes before it were of a document that is gone.
  replaceDocument(doc) {
    this.#load(doc);
    const change = { seq: ++this.lastSeq, at: this.nowIso(), kind: 'replaceDocument', ids: [], edits: [] };
    this.stream = [change];
    this.#announce({ kind: 'replaced', change });
  }
}

const NO_OWNER = 'That animal or record is no longer in the farm.';
// The parts whose changes #reindexSteps follows step by step: those indexed by id, and the
// conflicts, which no index holds.
const STEP_INDEXED = new Set(['animals', 'records', 'locations', 'groups', 'photos', 'conflicts']);

function newAnimal(fields, now) {
  return {
    officialTag: '', managementTag: '', electronicTag: '', name: '', species: '', breed: '', sex: 'unknown',
    castrated: false, birthDate: '', damId: null, sireId: null, sireText: '', origin: 'born', originDate: '',
    originFrom: '', groupId: null, locationId: null, onFarm: true, status: 'active', statusDate: null,
    statusReason: '', notes: '', photoIds: [], createdAt: now, ...fields, id: newId('a'),
  };
}
