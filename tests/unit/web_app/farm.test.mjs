// The farm in memory: what records do to animals, and what stays in the document.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { givenByChoices } from '../../../resources/web/js/rules/treatment_entry.js';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { documentError } from '../../../resources/web/js/rules/document_check.js';
import { alreadyGiven, futureDateProblems, recordSummary,
  treatmentFromMedicine } from '../../../resources/web/js/rules/records.js';
import { splitLotPrice } from '../../../resources/web/js/rules/money.js';
import { animalsInWithdrawal, recordNames } from '../../../resources/web/js/core/lists.js';
import { searchAnimals } from '../../../resources/web/js/rules/search.js';

function newFarm() {
  const farm = new Farm(createEmptyDocument('2026-01-01T00:00:00Z'),
    { today: '2026-03-10', nowIso: () => '2026-03-10T09:00:00Z' });
  const field = farm.saveListItem('locations', { name: 'Top field' }, 'l').item;
  const shed = farm.saveListItem('locations', { name: 'Shed' }, 'l').item;
  const dam = farm.saveAnimal({ officialTag: 'UK 0713393 00045', name: 'Bess', species: 'Cattle', breed: 'Dexter',
    sex: 'female', locationId: field.id }).animal;
  const bull = farm.saveAnimal({ officialTag: 'UK 0713393 00012', name: 'Hector', species: 'Cattle',
    sex: 'male' }).animal;
  return { farm, dam, bull, field, shed };
}

test('an animal with a tag already in the register is refused and nothing is added', () => {
  const { farm } = newFarm();
  const result = farm.saveAnimal({ officialTag: 'uk071339300045', species: 'Cattle' });
  assert.equal(result.ok, false);
  assert.match(result.errors[0], /already the official tag of Bess/);
  assert.equal(farm.doc.animals.length, 2);
});

test('a birth adds the young with dam and sire; twins may not share a tag', () => {
  const { farm, dam, bull } = newFarm();
  const clash = farm.addRecords({ type: 'birth', date: '2026-03-09', sireId: bull.id }, [dam.id],
    [{ managementTag: '7' }, { managementTag: ' 7 ' }]);
  assert.equal(clash.ok, false);
  assert.equal(farm.doc.animals.length, 2);
  assert.equal(farm.doc.records.length, 0, 'a refused birth leaves no record');

  const { records, offspring } = farm.addRecords({ type: 'birth', date: '2026-03-09', sireId: bull.id }, [dam.id],
    [{ managementTag: '7', sex: 'female', breed: 'Dexter' },
      { managementTag: '8', sex: 'male', stillborn: true, breed: 'Dexter' }]);
  assert.deepEqual(records[0].offspringIds, offspring.map((o) => o.id));
  for (const calf of offspring) {
    assert.deepEqual([calf.damId, calf.sireId, calf.birthDate, calf.species, calf.breed, calf.locationId, calf.origin],
      [dam.id, bull.id, '2026-03-09', 'Cattle', 'Dexter', dam.locationId, 'born']);
  }
  assert.deepEqual(offspring.map((o) => o.status), ['active', 'dead']);
  assert.deepEqual(farm.children(dam.id).map((c) => c.managementTag), ['7', '8']);
});

test('a treatment keeps the withdrawal days it was given with; deleting it keeps it in the document', () => {
  const { farm, dam, bull } = newFarm();
  const medicine = farm.saveListItem('medicines', { name: 'Oxytet LA', meatDays: 28, milkDays: 7, doseUnit: 'ml' },
    'm').item;
  const { records } = farm.addRecords({ type: 'treatment', date: '2026-03-08', lastDoseDate: '2026-03-09', dose: '10',
    doseTime: '07:00', ...treatmentFromMedicine(medicine, 'Cattle') }, [dam.id, bull.id]);
  assert.equal(records.length, 2);
  assert.equal(records[0].eventId, records[1].eventId, 'recorded together');
  assert.deepEqual([records[0].meatClearDate, records[0].milkClearDate, records[0].milkClearMilking],
    ['2026-04-06', '2026-03-16', 'evening'], '7 days from 07:00: the first milking after');
  assert.equal(farm.withdrawalOf(dam.id).meatClear, '2026-04-06');

  farm.saveListItem('medicines', { ...medicine, meatDays: 60 }, 'm');
  assert.equal(records[0].periods.meat.amount, 28, 'a changed medicine does not rewrite history');

  farm.updateRecord(records[0].id, { lastDoseDate: '2026-03-20' });
  assert.deepEqual([records[0].meatClearDate, farm.withdrawalOf(dam.id).meatClear], ['2026-04-17', '2026-04-17'],
    'a longer course moves the clear date');

  farm.deleteRecord(records[0].id);
  assert.equal(farm.withdrawalOf(dam.id), null);
  assert.equal(farm.recordsOf(dam.id).length, 0);
  const kept = farm.doc.records.find((r) => r.id === records[0].id);
  assert.deepEqual([kept.deleted, kept.medicine, kept.deletedAt], [true, 'Oxytet LA', '2026-03-10T09:00:00Z']);
  assert.equal(documentError(farm.doc), null);
});

test('movements, sales and deaths change the animal, but older entries do not undo newer ones', () => {
  const { farm, dam, bull, field, shed } = newFarm();
  farm.addRecords({ type: 'movement', direction: 'internal', date: '2026-03-05', fromLocationId: field.id,
    toLocationId: shed.id }, [dam.id]);
  farm.addRecords({ type: 'movement', direction: 'internal', date: '2026-02-01', toLocationId: field.id }, [dam.id]);
  assert.equal(dam.locationId, shed.id);
  farm.addRecords({ type: 'movement', direction: 'off', date: '2026-03-06', holding: 'Show ground' }, [dam.id]);
  assert.deepEqual([dam.onFarm, dam.locationId], [false, null]);

  assert.deepEqual([dam.status, dam.statusReason], ['off', 'Moved off to Show ground'], 'off the register');
  farm.addRecords({ type: 'movement', direction: 'on', date: '2026-03-08', toLocationId: shed.id }, [dam.id]);
  assert.deepEqual([dam.status, dam.onFarm, dam.locationId], ['active', true, shed.id], 'back from the show');

  farm.addRecords({ type: 'sale', date: '2026-03-09', buyer: 'J. Smith' }, [bull.id]);
  assert.deepEqual([bull.status, bull.statusDate, bull.statusReason], ['sold', '2026-03-09', 'Sold to J. Smith']);
  farm.addRecords({ type: 'death', kind: 'culled', date: '2026-03-10', cause: 'Lame' }, [dam.id]);
  assert.equal(dam.status, 'culled');
  assert.equal(farm.doc.animals.length, 2, 'departed animals stay in the register');
});

test('withdrawal counts and the in-withdrawal filter count only the animals on the register now', () => {
  const { farm, dam, bull } = newFarm();
  const ewe = farm.saveAnimal({ officialTag: 'UK0 123456 00007', species: 'Sheep', sex: 'female' }).animal;
  farm.addRecords({ type: 'treatment', date: '2026-03-09', medicine: 'Oxytet LA', meatDays: 28, milkDays: 7 },
    [dam.id, bull.id, ewe.id]);
  assert.equal(farm.countInWithdrawalNow(), 3);
  farm.addRecords({ type: 'death', kind: 'died', date: '2026-03-10' }, [ewe.id]);
  farm.markEnteredInError(bull.id, true);
  assert.equal(farm.countInWithdrawalNow(), 1);
  assert.deepEqual(animalsInWithdrawal(farm).map((a) => a.id), [dam.id]);
  const filtered = searchAnimals(farm.getSearchIndex(), '', { status: 'all', inWithdrawal: true },
    (id) => farm.isInWithdrawalNow(id));
  assert.deepEqual(filtered.map((a) => a.id), [dam.id]);
  assert.ok(farm.withdrawalOf(ewe.id), 'the card of the dead ewe still tells its withdrawal');
});

test('an animal entered in error leaves every list, keeps its place in the document, and can be put back', () => {
  const { farm, dam, bull } = newFarm();
  farm.markEnteredInError(dam.id, true);
  const found = (status) => searchAnimals(farm.getSearchIndex(), '', { status }).map((a) => a.id);
  assert.deepEqual([found('active'), found('all'), found('error')], [[bull.id], [bull.id], [dam.id]]);
  assert.equal(farm.doc.animals.length, 2);
  const twin = farm.saveAnimal({ officialTag: dam.officialTag, species: 'Cattle' });
  assert.equal(twin.ok, true, 'its tag is free for the animal it was meant to be');
  const back = farm.markEnteredInError(dam.id, false);
  assert.equal(back.ok, false, 'put back, its tag would be held twice');
  farm.markEnteredInError(twin.animal.id, true);
  assert.equal(farm.markEnteredInError(dam.id, false).ok, true);
  assert.deepEqual(found('active').sort(), [bull.id, dam.id].sort());
});

test('a sale or death marked entered in error gives the animal back its place on the register', () => {
  const { farm, dam } = newFarm();
  const [sale] = farm.addRecords({ type: 'sale', date: '2026-03-05', buyer: 'Mart' }, [dam.id]).records;
  const cull = farm.addRecords({ type: 'death', kind: 'culled', date: '2026-03-01' }, [dam.id]);
  assert.equal(cull.ok, true, 'a death entered late, dated before the sale');
  assert.equal(dam.status, 'sold', 'the latest decides');
  farm.deleteRecord(sale.id);
  assert.deepEqual([dam.status, dam.statusDate], ['culled', '2026-03-01']);
  farm.deleteRecord(cull.records[0].id);
  assert.deepEqual([dam.status, dam.statusDate, dam.statusReason], ['active', null, '']);
});

test('tags are kept in their written form; the farm\'s settings and a sale\'s currency are kept', () => {
  const { farm } = newFarm();
  const calf = farm.saveAnimal({ officialTag: 'uk123450600001', electronicTag: '826012345600001',
    species: 'Cattle' }).animal;
  assert.deepEqual([calf.officialTag, calf.electronicTag], ['UK 123450 600001', '826 012345600001']);
  farm.updateSettings({ currency: 'EUR' });
  const [sale] = farm.addRecords({ type: 'sale', date: '2026-03-02', price: '1250',
    currency: farm.doc.settings.currency }, [calf.id]).records;
  farm.updateSettings({ currency: 'GBP' });
  assert.match(recordSummary(sale, recordNames(farm, sale)), /price €1,250\.00/);
});

test('young take the breed and group the farmer gave them, never the dam\'s by default', () => {
  const { farm, dam, bull } = newFarm();
  const ewes = farm.saveListItem('groups', { name: 'Cows' }, 'g').item;
  const calves = farm.saveListItem('groups', { name: 'Calves 2026' }, 'g').item;
  farm.saveAnimal({ ...dam, groupId: ewes.id });
  const { offspring } = farm.addRecords({ type: 'birth', date: '2026-03-09', sireId: bull.id }, [dam.id],
    [{ managementTag: '7', breed: 'Angus cross', groupId: calves.id }, { managementTag: '8' }]);
  assert.deepEqual(offspring.map((o) => [o.breed, o.groupId]), [['Angus cross', calves.id], ['', null]]);
  assert.equal(farm.doc.animals.filter((a) => a.groupId === ewes.id).length, 1, 'the dam\'s group did not grow');
});

test('a move records where each animal came from on the day, unless the farmer named the place', () => {
  const { farm, dam, bull, field, shed } = newFarm();
  farm.addRecords({ type: 'movement', date: '2026-03-01', direction: 'internal', toLocationId: shed.id }, [bull.id]);
  farm.addRecords({ type: 'movement', date: '2026-03-05', direction: 'internal', toLocationId: field.id }, [bull.id]);
  const cases = [
    ['a mob from wherever each one is', { date: '2026-03-09', fromLocationId: null, toLocationId: shed.id },
      [field.id, field.id]],
    ['back-dated: the place on that day', { date: '2026-03-03', fromLocationId: null, toLocationId: field.id },
      [null, shed.id]],
    ['a place chosen in the form', { date: '2026-03-09', fromLocationId: shed.id, toLocationId: field.id },
      [shed.id, shed.id]],
    ['onto the farm has no place of origin here',
      { date: '2026-03-09', direction: 'on', fromLocationId: shed.id, toLocationId: field.id }, [null, null]],
  ];
  for (const [what, fields, expected] of cases) {
    const { records } = farm.addRecords({ type: 'movement', direction: 'internal', ...fields }, [dam.id, bull.id]);
    assert.deepEqual(records.map((r) => r.fromLocationId), expected, what);
  }
});

test('a lot\'s price is shared out to the penny, the remainder on the first animal', () => {
  const cases = [['380', 2, ['190.00', '190.00']], ['100', 3, ['33.34', '33.33', '33.33']],
    ['1,250.05', 4, ['312.52', '312.51', '312.51', '312.51']],
    ['£10', 1, ['10.00']], ['a lot', 2, null], ['-5', 2, null]];
  for (const [text, count, expected] of cases) {
    const shares = splitLotPrice(text, count);
    assert.deepEqual(shares, expected, text);
    if (shares) assert.equal(shares.reduce((t, p) => t + Math.round(Number(p) * 100), 0),
      Math.round(Number(text.replace(/[£,]/g, '')) * 100));
  }
  const { farm, dam, bull } = newFarm();
  const shares = splitLotPrice('380', 2);
  const { records } = farm.addRecords({ type: 'sale', date: '2026-03-09', price: '380', lotPrice: '380' },
    [dam.id, bull.id], [],
    (id, i) => ({ price: shares[i] }));
  assert.deepEqual(records.map((r) => r.price), ['190.00', '190.00']);
});

test('a record of a thing done cannot lie after today, nor can the last dose given', () => {
  const cases = [
    [{ date: '2026-03-10' }, 0], [{ date: '2026-03-09', lastDoseDate: '2026-03-10' }, 0],
    [{ date: '2026-03-11' }, 1], [{ date: '2026-03-09', lastDoseDate: '2027-01-22' }, 1],
      [{ date: '2026-12-18', lastDoseDate: '2027-01-22' }, 2],
  ];
  for (const [fields, count] of cases) assert.equal(futureDateProblems(fields, '2026-03-10').length, count,
    JSON.stringify(fields));
  assert.match(futureDateProblems({ lastDoseDate: '2027-01-22' }, '2026-12-18')[0],
    /last dose given cannot be after today/);
});

test('the same medicine on the same day is found for the animals that had it, not for others', () => {
  const { farm, dam, bull } = newFarm();
  const wormer = farm.saveListItem('medicines', { name: 'Zolvix', meatDays: 7, milkDays: 0 }, 'm').item;
  const given = { type: 'treatment', date: '2026-03-09', doseTime: '06:00',
    ...treatmentFromMedicine(wormer, 'Cattle') };
  const [first] = farm.addRecords(given, [dam.id]).records;
  const recordsOf = (id) => farm.recordsByAnimal.get(id);
  const cases = [
    ['the same day and medicine', given, [dam.id]],
    ['another day', { ...given, date: '2026-03-08' }, []],
    ['another medicine', { ...given, medicineId: 'm_other', medicine: 'Cydectin' }, []],
    ['by name when not on the list', { type: 'treatment', date: '2026-03-09', medicineId: null, medicine: ' zolvix ' },
      [dam.id]],
    ['not a treatment', { ...given, type: 'note' }, []],
    ['the next dose of a course, at the evening milking', { ...given, doseTime: '18:00' }, []],
    ['a time not given is the same dose', { ...given, doseTime: '' }, [dam.id]],
  ];
  for (const [what, fields, expected] of cases) assert.deepEqual(alreadyGiven(fields, recordsOf, [dam.id, bull.id]),
    expected, what);
  farm.deleteRecord(first.id);
  assert.deepEqual(alreadyGiven(given, recordsOf, [dam.id, bull.id]), [], 'one entered in error does not count');
});

test('"Given by" starts with the farm\'s keeper, never the last name typed, and offers the names used before', () => {
  const { farm, dam, bull } = newFarm();
  farm.updateFarmDetails({ keeper: 'Ffion Lloyd' });
  const give = (givenBy, ids) =>
    farm.addRecords({ type: 'treatment', date: '2026-03-01', medicine: 'Pen', givenBy }, ids);
  give('Dafydd Rhys (vet)', [dam.id]);
  give('Ffion Lloyd', [dam.id, bull.id]);
  give('Sion', [bull.id]);
  give('Sion', [dam.id]);
  assert.deepEqual(givenByChoices(farm.doc), { start: 'Ffion Lloyd', names: ['Sion', 'Dafydd Rhys (vet)'] });
});

test('a selection is put into a group in one change', () => {
  const { farm, dam, bull } = newFarm();
  const group = farm.saveListItem('groups', { name: 'Finishers' }, 'g').item;
  const heard = [];
  farm.onChange((what) => heard.push(what.kind));
  assert.equal(farm.setGroup([dam.id, bull.id], group.id).ok, true);
  assert.deepEqual([dam.groupId, bull.groupId, heard], [group.id, group.id, ['animal']]);
  farm.lock('Saving is off.');
  assert.deepEqual(farm.setGroup([dam.id], null).errors, ['Saving is off.']);
});

test('a new day is announced once and is no change of the document', () => {
  const { farm } = newFarm();
  const heard = [];
  farm.onChange((what) => heard.push(what.kind));
  const changes = farm.changesSince().length;
  farm.setToday('2026-03-10');
  farm.setToday('2026-03-11');
  assert.deepEqual(heard, ['day'], 'the same day again is nothing new');
  assert.equal(farm.changesSince().length, changes);
});

test('an animal\'s records run newest first, and on one day the last entered first', () => {
  let clock = 0;
  const farm = new Farm(createEmptyDocument('2026-01-01T00:00:00Z'),
    { today: '2026-03-10', nowIso: () => `2026-03-10T09:00:0${clock++}Z` });
  const bess = farm.saveAnimal({ officialTag: 'UK 0713393 00045', species: 'Cattle', sex: 'female' }).animal;
  for (const [date, notes] of [['2026-03-01', 'first'], ['2026-03-05', 'later'], ['2026-03-01', 'same day, after']]) {
    farm.addRecords({ type: 'note', date, notes }, [bess.id]);
  }
  assert.deepEqual(farm.recordsOf(bess.id).map((r) => r.notes), ['later', 'same day, after', 'first']);
});

test('a species of the farm\'s own is remembered once whatever its case; a common one is not added', () => {
  const { farm } = newFarm();
  const tags = ['UK 0713393 00101', 'UK 0713393 00102', 'UK 0713393 00103', 'UK 0713393 00104'];
  [' Alpacas ', 'alpacas', 'sheep', ''].forEach((species, i) => farm.saveAnimal({ officialTag: tags[i], species }));
  assert.deepEqual(farm.doc.settings.species, ['Alpacas']);
});

test('a record that does not fit many lives names five of them and counts the rest', () => {
  const { farm } = newFarm();
  let tag = 200;
  const born = (n) => Array.from({ length: n }, () =>
    farm.saveAnimal({ officialTag: `UK 0713393 00${tag++}`, species: 'Sheep', birthDate: '2026-02-01' }).animal.id);
  const early = { type: 'note', date: '2026-01-15' };
  const six = born(6);
  assert.ok(farm.recordLifeProblems(early, six).every((p) => /was born/.test(p)), 'six are all named');
  const seven = [...six, born(1)[0]];
  const told = farm.recordLifeProblems(early, seven);
  assert.equal(told.length, 6);
  assert.match(told[0], /before .* was born/);
  assert.equal(told[5], 'And 2 more like these.');
});

test('a place or group needs a name of its own: not blank, not another\'s in any case, an archived one\'s free', () => {
  const { farm, field } = newFarm();
  const old = farm.saveListItem('locations', { name: 'Old barn' }, 'l').item;
  farm.saveListItem('locations', { ...old, archived: true }, 'l');
  const tried = [{ name: '  ' }, { name: ' top FIELD ' }, { name: 'Old barn' }, { ...field, name: 'Top field ' }]
    .map((fields) => farm.saveListItem('locations', fields, 'l'))
    .map((r) => (r.ok ? r.item.name : r.errors[0]));
  assert.deepEqual(tried, ['A name is needed.', '"top FIELD" is already on the list.', 'Old barn', 'Top field']);
  assert.equal(farm.doc.locations.filter((l) => l.id === field.id).length, 1, 'renamed in place, not added again');
  assert.equal(farm.saveListItem('fields', { name: 'x' }, 'f').errors[0], 'There is no list of fields.');
});

test('a fact is marked entered in error once; a second time is refused and changes nothing', () => {
  const { farm, dam } = newFarm();
  const note = farm.addRecords({ type: 'note', date: '2026-03-01', notes: 'lame' }, [dam.id]).records[0];
  assert.equal(farm.deleteRecord(note.id).ok, true);
  const changes = farm.changesSince().length;
  assert.deepEqual(farm.deleteRecord(note.id).errors, ['That record is already marked entered in error.']);
  assert.deepEqual(farm.deleteRecord('r_none').errors, ['That record no longer exists.']);
  assert.equal(farm.changesSince().length, changes);
});

test('an answer to a due item is one entry per item, answered again in place', () => {
  const { farm, dam } = newFarm();
  const tag = { key: `tag:${dam.id}`, date: '2026-03-20', animalId: dam.id };
  const booster = { key: 'booster:flock', date: '2026-04-01' };
  assert.equal(farm.markDue([tag, booster], 'dismissed').ok, true);
  farm.markDue([{ ...tag, date: '2026-03-21' }], 'done');
  assert.deepEqual(farm.doc.dueStates.map(({ key, state, dueDate, animalId }) => [key, state, dueDate, animalId]),
    [[tag.key, 'done', '2026-03-21', dam.id], [booster.key, 'dismissed', '2026-04-01', null]]);
  assert.deepEqual(farm.markDue([tag], 'later').errors, ['"later" is no answer to what falls due.']);
});

test('a photo two records share leaves the farm only with the last of them', () => {
  const { farm, dam, bull } = newFarm();
  const records = farm.addRecords({ type: 'note', date: '2026-03-01' }, [dam.id, bull.id]).records;
  const [shared] = farm.addSharedPhotos([{ name: 'mart.jpg', mime: 'image/jpeg' }], records).photos;
  assert.deepEqual(records.map((r) => r.photoIds), [[shared.id], [shared.id]]);
  assert.deepEqual(farm.removePhoto(shared.id, records[0]), { ok: true, removed: false });
  assert.deepEqual(farm.doc.photos.map((p) => p.id), [shared.id], 'still on the other record');
  assert.deepEqual(farm.removePhoto(shared.id, records[1]), { ok: true, removed: true });
  assert.deepEqual(farm.doc.photos, []);
  assert.equal(farm.removePhoto(shared.id, { id: 'r_gone' }).ok, false);
});
