// Every change of the farm goes through one guarded step and is told as data: the table below
// must name every method of Farm, so that a new mutator is tried locked and unlocked here.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { revertChange } from '../../../resources/web/js/core/farm_edit.js';
import { fixtureFarm } from './fixture_farm.mjs';

// A farm with one of everything a mutator may act on.
function farmToChange() {
  const { farm, a } = fixtureFarm();
  const x = { a };
  x.note = farm.addRecords({ type: 'note', date: '2027-01-10', notes: 'lame' }, [a.bess.id]).records[0];
  x.sold = farm.doc.records.filter((r) => r.type === 'sale');
  x.pourOn = farm.addRecords({ type: 'treatment', date: '2027-01-10', medicine: 'Pour-on', notForMilk: true,
    periods: { meat: { amount: 28, unit: 'days' }, milk: null, eggs: null } }, [a.bess.id]).records[0];
  x.purchase = farm.savePurchase({ medicineId: 'm_x', medicine: 'Zolvix', batch: 'B1', quantity: 10 }).purchase;
  x.batch = farm.saveBatch({ species: 'Sheep', mark: 'UK0 712345' }).batch;
  x.batchRecord = farm.addBatchRecord(x.batch.id, { type: 'birth', date: '2027-01-02', count: 12 }).record;
  x.photo = farm.addPhotos([photo('p_first')], a.bess).photos[0];
  // The farm as a merge of two computers draws it: a note made on the other, two names of Bess.
  x.drawn = JSON.parse(JSON.stringify(farm.doc));
  x.drawn.records.push({ ...x.note, id: 'r_fromkitchen', notes: 'seen by the vet' });
  x.drawn.animals.find((an) => an.id === a.bess.id).name = 'Bessie';
  x.drawn.conflicts = [{ id: 'k_name', kind: 'field', part: 'animals', itemId: a.bess.id, field: 'name',
    values: [{ value: 'Bessie', computer: 'c_kitchen00001', at: '2027-01-11T08:00:00.000Z' },
      { value: 'Bess', computer: 'c_office000001', at: '2027-01-11T07:00:00.000Z' }] }];
  farm.doc.conflicts = JSON.parse(JSON.stringify(x.drawn.conflicts));
  x.lastSeq = farm.changesSince().at(-1).seq;
  return { farm, x };
}

function photo(id) {
  return { id, name: 'Bess.jpg', mime: 'image/jpeg', width: 1600, height: 1200, size: 81234 };
}

// Each mutator with arguments that change the farm when it is not locked.
const MUTATORS = {
  saveAnimal: () => [{ officialTag: 'UK 100001 00009', species: 'Goats' }],
  markEnteredInError: (x) => [x.a.bess.id, true],
  setGroup: (x) => [[x.a.bess.id, x.a.blod.id], null],
  addRecords: (x) => [{ type: 'sale', date: '2027-01-12', buyer: 'Mart' }, [x.a.bess.id, x.a.blod.id]],
  updateRecord: (x) => [x.note.id, { notes: 'walking better' }],
  deleteRecord: (x) => [x.sold[0].id],
  saveListItem: () => ['locations', { name: 'Bottom field' }, 'l'],
  addPhotos: (x) => [[photo('p_new')], x.a.blod],
  addSharedPhotos: (x) => [[photo('p_shared')], x.sold],
  removePhoto: (x) => [x.photo.id, x.a.bess],
  updateFarmDetails: () => [{ name: 'Cae Mawr' }],
  updateSettings: () => [{ currency: 'EUR', dueAheadDays: undefined }],
  noteBackup: () => ['2027-01-15T10:00:00Z'],
  rememberGivenBy: () => ['Vet Jones'],
  savePurchase: (x) => [{ ...x.purchase, quantity: 8 }],
  markPurchaseInError: (x) => [x.purchase.id],
  saveBatch: () => [{ species: 'Sheep', mark: 'UK0 712399', name: 'Stores' }],
  addBatchRecord: (x) => [x.batch.id, { type: 'sale', date: '2027-01-12', count: 5, buyer: 'Mart' }],
  updateBatchRecord: (x) => [x.batchRecord.id, { count: 14 }],
  markBatchRecordInError: (x) => [x.batchRecord.id],
  markDue: (x) => [[{ key: `tag:${x.a.lamb.id}`, date: '2027-01-23', animalId: x.a.lamb.id }], 'done'],
  addImported: () => [{ animals: [{ id: 'a_imported', officialTag: 'UK 100001 00010', species: 'Llamas',
    status: 'active', photoIds: [] }], species: ['Llamas'] }],
  saveAnimals: () => [[{ officialTag: 'UK 100001 00011', species: 'Goats' },
    { officialTag: 'UK 100001 00012', species: 'Goats' }], { recordsBegan: '2026-01-01' }],
  recordMilkRelease: (x) => [x.pourOn.id, { clearDate: '2027-01-14', clearTime: '06:00', clearMilking: 'morning',
    vet: 'Ann Vet' }],
  undoChange: (x) => [x.lastSeq],
  mergeShared: (x) => [x.drawn],
  chooseConflictValue: () => ['k_name', 1],
};

const QUERIES = ['animal', 'recordsOf', 'withdrawalOf', 'isInWithdrawalNow', 'countInWithdrawalNow', 'withdrawalOn',
  'milkingMinutes', 'milkReleaseOf',
  'locationName', 'groupName', 'speciesList', 'getSearchIndex', 'children', 'documentBackedUpAt', 'batchesNow',
  'batch', 'batchRecord', 'littersNow',
  'changesSince', 'lifeOf', 'animalDateProblems', 'recordLifeProblems'];

// Outside the lock: the lock itself, a restore (how a locked farm gets out), listening, and the
// day, which changes what is shown but not the document.
const UNGUARDED = ['lock', 'unlock', 'replaceDocument', 'onChange', 'setToday'];

test('every method of the farm is a mutator tried here, a query or one of the few outside the lock', () => {
  const methods = Object.getOwnPropertyNames(Farm.prototype).filter((name) => name !== 'constructor');
  const declared = [...Object.keys(MUTATORS), ...QUERIES, ...UNGUARDED];
  assert.deepEqual(methods.filter((name) => !declared.includes(name)), [], 'methods in no list');
  assert.deepEqual(declared.filter((name) => !methods.includes(name)), [], 'listed methods the farm lacks');
});

for (const [name, args] of Object.entries(MUTATORS)) {
  test(`${name}: refused while locked, and otherwise one change told whole in the stream`, () => {
    const { farm, x } = farmToChange();
    const before = JSON.stringify(farm.doc);
    const heard = [];
    farm.onChange((what) => heard.push(what));
    const lastSeq = farm.changesSince().at(-1).seq;

    farm.lock('Saving is off.');
    assert.deepEqual(farm[name](...args(x)), { ok: false, errors: ['Saving is off.'] });
    assert.equal(JSON.stringify(farm.doc), before, 'a locked farm is left as it was');
    assert.deepEqual([heard.length, farm.changesSince(lastSeq).length], [0, 0], 'nothing announced or kept');

    farm.unlock();
    const result = farm[name](...args(x));
    assert.equal(result.ok, true, JSON.stringify(result));
    assert.notEqual(JSON.stringify(farm.doc), before, 'the arguments make a change');
    const changes = farm.changesSince(lastSeq);
    assert.equal(changes.length, 1);
    assert.equal(changes[0].kind, name);
    assert.deepEqual(heard.map((w) => w.change), changes, 'announced once, with the change');
    assert.ok(!JSON.stringify(farm.doc).includes(`"seq":${changes[0].seq}`), 'the stream stays out of the document');

    // Taken back as told, the change gives the document as it was: nothing was written unnoted.
    const doc = JSON.parse(JSON.stringify(farm.doc));
    revertChange(doc, changes[0]);
    assert.equal(JSON.stringify(doc), before);
  });
}

test('a change is told as its kind, the ids touched, each field before and after, and whole facts', () => {
  const { farm, x } = farmToChange();
  const from = farm.changesSince().at(-1).seq;
  const [eira] = x.sold;
  const sale = farm.addRecords({ type: 'sale', date: '2027-01-12', buyer: 'Mart' }, [x.a.bess.id]).records[0];
  farm.deleteRecord(eira.id);
  farm.updateSettings({ dueAheadDays: 21 });
  farm.updateSettings({ dueAheadDays: undefined });
  farm.removePhoto(x.photo.id, x.a.bess);
  const [added, marked, set, unset, removed] = farm.changesSince(from);

  assert.deepEqual(added.ids, [sale.id, x.a.bess.id]);
  assert.deepEqual(added.edits[0], { part: 'records', id: sale.id, added: JSON.parse(JSON.stringify(sale)) });
  assert.deepEqual(added.edits[1].fields.status, { before: 'active', after: 'sold' });

  assert.equal(marked.kind, 'deleteRecord');
  assert.deepEqual(marked.edits[0].fields.deleted, { before: false, after: true });
  assert.equal(marked.edits[0].fact.buyer, 'Welshpool market', 'marked in error: the whole fact');
  assert.deepEqual(marked.edits[1].fields.status, { before: 'sold', after: 'active' }, 'the ewe is back');

  assert.deepEqual([set.edits, set.ids], [[{ part: 'settings', id: null,
    fields: { dueAheadDays: { before: undefined, after: 21 } } }], []]);
  assert.deepEqual(unset.edits[0].fields, { dueAheadDays: { before: 21, after: undefined } });
  assert.equal('dueAheadDays' in farm.doc.settings, false, 'a field given as undefined is removed');

  assert.deepEqual(removed.edits.map((e) => [e.part, Object.keys(e.fields || {}), e.removed && e.removed.id]),
    [['animals', ['photoIds'], undefined], ['photos', [], x.photo.id]]);
  assert.deepEqual(removed.edits[1].removed, JSON.parse(JSON.stringify(x.photo)));
  added.edits[0].added.buyer = 'changed in the stream';
  assert.equal(sale.buyer, 'Mart', 'the stream holds copies, not the farm\'s own objects');
});

test('a refused change, or one that did nothing, leaves no trace; a fault half-way is taken back', (t) => {
  const { farm, x } = farmToChange();
  const heard = [];
  farm.onChange((what) => heard.push(what));
  const from = farm.changesSince().at(-1).seq;
  const before = JSON.stringify(farm.doc);
  assert.equal(farm.saveAnimal({ officialTag: x.a.bess.officialTag, species: 'Cattle' }).ok, false);
  assert.equal(farm.rememberGivenBy('').ok, true);
  assert.equal(farm.markPurchaseInError('mp_none').ok, false);

  t.mock.method(console, 'error', () => {});
  // A species that is no text: the import fails after its animals and records were added.
  const failed = farm.addImported({ animals: [{ id: 'a_half', officialTag: '', species: 'Cattle', photoIds: [] }],
    records: [{ id: 'r_half', type: 'note', animalId: 'a_half' }], species: [42] });
  assert.equal(failed.ok, false);
  assert.match(failed.errors[0], /could not be made/);
  assert.equal(JSON.stringify(farm.doc), before);
  assert.equal(farm.animal('a_half'), null, 'the lookups follow the document');
  assert.deepEqual([heard.length, farm.changesSince(from).length], [0, 0]);
});

test('a restore works on a locked farm and starts the stream again', () => {
  const { farm } = farmToChange();
  const { doc } = fixtureFarm();
  const lastSeq = farm.changesSince().at(-1).seq;
  farm.lock('Saving is off.');
  farm.replaceDocument(doc);
  assert.equal(farm.doc, doc);
  assert.deepEqual(farm.changesSince(), [{ seq: lastSeq + 1, at: '2027-01-15T09:00:00Z', kind: 'replaceDocument',
    ids: [], edits: [] }], 'the changes before it were of a document that is gone');
});

test('a group weighing is undone in one step while it is the last change, and not after', () => {
  const { farm, a } = fixtureFarm();
  const before = JSON.stringify(farm.doc);
  const ids = [a.bess.id, a.blod.id, a.dilys.id];
  const kg = [612, 540.5, 71];
  farm.addRecords({ type: 'weight', date: '2027-01-14', notes: '' }, ids, [],
    (id, i) => ({ weightKg: kg[i] }));
  assert.deepEqual(farm.doc.records.filter((r) => r.type === 'weight').map((r) => r.weightKg), kg);
  const { seq } = farm.changesSince().at(-1);
  const undone = farm.undoChange(seq);
  assert.equal(undone.ok, true, JSON.stringify(undone));
  assert.equal(JSON.stringify(farm.doc), before, 'the animals and records are as they were');
  assert.deepEqual(farm.recordsOf(a.bess.id).filter((r) => r.type === 'weight'), [], 'the lookups follow');
  assert.equal(farm.undoChange(farm.changesSince().at(-1).seq).ok, false, 'an undo is not undone again');

  const again = farm.addRecords({ type: 'weight', date: '2027-01-14', notes: '' }, ids, [],
    (id, i) => ({ weightKg: kg[i] }));
  assert.equal(again.ok, true);
  const later = farm.changesSince().at(-1).seq;
  farm.addRecords({ type: 'note', date: '2027-01-15', notes: 'lame' }, [a.bess.id]);
  const refused = farm.undoChange(later);
  assert.deepEqual(refused.errors, ['The farm has changed since, so this can no longer be undone in one step.']);
  assert.equal(farm.doc.records.filter((r) => r.type === 'weight' && !r.deleted).length, 3, 'nothing taken back');
});

test('"Add several" is one change: refused whole on a clash, undone whole in one step', () => {
  const { farm } = fixtureFarm();
  const before = JSON.stringify(farm.doc);
  const goats = ['UK 100001 00021', 'UK 100001 00022', 'UK 100001 00021'].map((officialTag) =>
    ({ officialTag, species: 'Goats' }));
  assert.equal(farm.saveAnimals(goats).ok, false, 'the third repeats the first');
  assert.equal(JSON.stringify(farm.doc), before, 'none of them is added');
  const added = farm.saveAnimals(goats.slice(0, 2), { recordsBegan: '2026-01-01' });
  assert.equal(added.animals.length, 2);
  assert.equal(farm.undoChange(farm.changesSince().at(-1).seq).ok, true);
  assert.equal(JSON.stringify(farm.doc), before);
  assert.equal(farm.animal(added.animals[0].id), null, 'the lookups follow');
});
