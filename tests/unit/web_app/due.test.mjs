import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dueItems, groupDueItems } from '../../../resources/web/js/rules/due.js';
import {
  countryOfHolding, farmCountry, untaggedAnimals, untaggedSummary,
} from '../../../resources/web/js/rules/id_deadlines.js';
import { isOnRegister } from '../../../resources/web/js/rules/schema.js';
import { buildSearchIndex, searchAnimals } from '../../../resources/web/js/rules/search.js';
import { addMonths } from '../../../resources/web/js/rules/dates.js';
import { registerCounts } from '../../../resources/web/js/rules/farm_counts.js';

const animal = (id, fields = {}) =>
  ({ id, species: 'Sheep', sex: 'female', status: 'active', onFarm: true, origin: 'bought',
  officialTag: `UK ${id}`, ...fields });
const rec = (id, animalId, type, date, fields = {}) =>
  ({ id, animalId, type, date, deleted: false, createdAt: `${date}T08:00:00Z`, ...fields });
const farmDoc = ({ animals, records = [], medicines = [], settings = {}, dueStates = [], holding = '' }) =>
  ({ farm: { holdingNumber: holding }, settings: { weighEveryDays: 0, ...settings }, animals, records, medicines,
    dueStates });
const summary = (items) => items.map((i) => `${i.kind} ${i.animalId} ${i.date} ${i.when}`);

test('withdrawal ends on the clear date: counted from the last dose, shown on the day itself, gone after', () => {
  const doc = farmDoc({
    animals: [animal('a1'), animal('a2', { status: 'sold' })],
    records: [
      rec('t1', 'a1', 'treatment', '2026-03-01',
        { lastDoseDate: '2026-03-03', meatDays: 10, milkDays: 0, medicine: 'Pen' }),
      rec('t2', 'a1', 'treatment', '2026-03-02', { meatDays: 5, milkDays: 4 }),
      rec('t3', 'a2', 'treatment', '2026-03-02', { meatDays: 10 }),
    ],
  });
  assert.deepEqual(summary(dueItems(doc, '2026-03-04')),
    ['milk-clear a1 2026-03-06 coming', 'meat-clear a1 2026-03-13 coming']);
  assert.deepEqual(summary(dueItems(doc, '2026-03-13')), ['meat-clear a1 2026-03-13 today']);
  assert.deepEqual(summary(dueItems(doc, '2026-03-14')), []);
  assert.deepEqual(summary(dueItems(doc, '2026-02-28')), [], 'a treatment not yet given is not counted');
});

test('births fall due from the service, by the expected date or the gestation, until a birth is recorded', () => {
  const cases = [
    ['expected date typed', [rec('b1', 'a1', 'breeding', '2026-01-10', { expectedDate: '2026-06-01' })], '2026-05-25',
      ['birth-due a1 2026-06-01 coming']],
    ['gestation of sheep, 147 days', [rec('b1', 'a1', 'breeding', '2026-01-10')], '2026-06-01',
      ['birth-due a1 2026-06-06 coming']],
    ['the farm\'s own gestation', [rec('b1', 'a1', 'breeding', '2026-01-10')], '2026-06-01',
      ['birth-due a1 2026-06-05 coming'], { gestationDays: { sheep: 146 } }],
    ['overdue', [rec('b1', 'a1', 'breeding', '2026-01-10')], '2026-06-10', ['birth-due a1 2026-06-06 overdue']],
    ['born', [rec('b1', 'a1', 'breeding', '2026-01-10'), rec('x', 'a1', 'birth', '2026-06-04')], '2026-06-05', []],
    ['served again after the birth', [rec('b0', 'a1', 'breeding', '2025-01-10'), rec('x', 'a1', 'birth', '2025-06-04'),
      rec('b1', 'a1', 'breeding', '2026-01-10')], '2026-06-01', ['birth-due a1 2026-06-06 coming']],
    ['a deleted service', [rec('b1', 'a1', 'breeding', '2026-01-10', { deleted: true })], '2026-06-01', []],
    ['too far ahead', [rec('b1', 'a1', 'breeding', '2026-01-10')], '2026-05-01', []],
    ['overdue beyond the window', [rec('b1', 'a1', 'breeding', '2026-01-10')], '2026-09-05', []],
  ];
  for (const [why, records, today, expected, settings] of cases) {
    assert.deepEqual(summary(dueItems(farmDoc({ animals: [animal('a1')], records, settings }), today)), expected, why);
  }
});

test('a course: each dose after the interval, then the booster; the last dose of the course ends the doses', () => {
  const medicines = [{ id: 'm1', name: 'Bovivac', courseDoses: 3, courseIntervalDays: 28, boosterAfterDays: 365,
    meatDays: 0 },
    { id: 'm2', name: 'Once', meatDays: 0 }];
  const dose = (id, date, fields) =>
    rec(id, 'a1', 'vaccination', date, { medicineId: 'm1', medicine: 'Bovivac', ...fields });
  const cases = [
    ['after the first dose', [dose('v1', '2026-01-01')], '2026-01-20', ['dose a1 2026-01-29 coming']],
    ['after the second', [dose('v1', '2026-01-01'), dose('v2', '2026-01-30')], '2026-02-20',
      ['dose a1 2026-02-27 coming']],
    ['the last dose of the course', [dose('v1', '2026-01-01'), dose('v2', '2026-01-30'), dose('v3', '2026-02-27')],
      '2026-03-10', []],
    ['its booster a year on, across the leap day',
      [dose('v1', '2027-01-01'), dose('v2', '2027-01-29'), dose('v3', '2027-03-01')], '2028-02-25',
      ['booster a1 2028-02-29 coming']],
    ['a booster given: the next from it',
      [dose('v1', '2026-01-01'), dose('v2', '2026-01-29'), dose('v3', '2026-02-26'), dose('v4', '2027-02-20')],
      '2028-02-10', ['booster a1 2028-02-20 coming']],
    ['a second dose given late is still the second', [dose('v1', '2026-01-01'), dose('v2', '2026-04-01')],
      '2026-04-20', ['dose a1 2026-04-29 coming']],
    ['a missed dose is overdue', [dose('v1', '2026-01-01')], '2026-02-05', ['dose a1 2026-01-29 overdue']],
    ['a medicine without a course', [rec('v1', 'a1', 'vaccination', '2026-01-01', { medicineId: 'm2' })], '2026-01-20',
      []],
    ['the plan of two its first dose was recorded with ends the course sooner',
      [dose('v1', '2026-01-01', { courseDoses: 2 }), dose('v2', '2026-01-29')], '2026-02-20', []],
  ];
  for (const [why, records, today, expected] of cases) {
    assert.deepEqual(summary(dueItems(farmDoc({ animals: [animal('a1')], records, medicines,
      settings: { dueAheadDays: 14 } }), today)), expected, why);
  }
  const items = dueItems(farmDoc({ animals: [animal('a1')], records: [dose('v1', '2026-01-01')], medicines }),
    '2026-01-20');
  assert.deepEqual([items[0].dose, items[0].of, items[0].subject], [2, 3, 'Bovivac']);
});

test('tagging and registration after a birth, by species, with the edge days', () => {
  const calf = animal('c1', { species: 'Cattle', origin: 'born', birthDate: '2026-03-01', officialTag: '' });
  const lamb = animal('l1', { species: 'Sheep', origin: 'born', birthDate: '2026-08-31', officialTag: '' });
  const piglet = animal('p1', { species: 'Pigs', origin: 'born', birthDate: '2026-03-01', officialTag: '' });
  const at = (today, animals, settings = {}) =>
    summary(dueItems(farmDoc({ animals, settings: { dueAheadDays: 0, ...settings } }), today));
  assert.deepEqual(at('2026-03-21', [calf]), ['tag c1 2026-03-21 today'], 'tagged by the day it is 20 days old');
  assert.deepEqual(at('2026-03-22', [calf]), ['tag c1 2026-03-21 overdue']);
  assert.deepEqual(at('2026-03-28', [calf]), ['tag c1 2026-03-21 overdue', 'register c1 2026-03-28 today']);
  assert.deepEqual(at('2026-03-28', [{ ...calf, officialTag: 'UK 123456 700012' }]), ['register c1 2026-03-28 today'],
    'a tag on the register settles the tagging');
  assert.deepEqual(at('2027-05-31', [lamb]), ['tag l1 2027-05-31 today'], 'nine months, to the end of a shorter month');
  assert.deepEqual(at('2027-02-28', [lamb], { idRules: { sheep: { tagMonths: 6 } } }), ['tag l1 2027-02-28 today'],
    'housed overnight: six months');
  assert.deepEqual(at('2026-04-01', [calf], { idRules: { cattle: { tagMonths: 1 } } }),
    ['register c1 2026-03-28 overdue', 'tag c1 2026-04-01 today'],
    'a farm\'s own time in months replaces the default in days');
  assert.deepEqual(at('2026-03-21', [piglet]), [], 'pigs: before leaving the holding, no date');
  assert.deepEqual(at('2026-03-22', [{ ...calf, status: 'dead' }]), [], 'young that died need no tag');
  assert.deepEqual(at('2026-03-22', [{ ...calf, onFarm: false }]), [], 'an animal that left');
  assert.deepEqual(at('2026-03-22', [{ ...calf, origin: 'bought' }]), []);
  assert.equal(addMonths('2027-08-31', 6), '2028-02-29');
  const registerItem = dueItems(farmDoc({ animals: [calf], holding: '66/123/4567' }), '2026-03-28')
    .find((i) => i.kind === 'register');
  assert.equal(registerItem.subject, 'ScotEID');
});

test('a legal deadline never vanishes: overdue until tagged, listed with its deadline, whatever the settings', () => {
  const calf = animal('c1', { species: 'Cattle', origin: 'born', birthDate: '2026-03-01', officialTag: '' });
  const ewe = animal('e1', { species: 'Sheep', origin: 'born', birthDate: '2025-01-01', officialTag: '',
    electronicTag: '826 012345600001' });
  const bought = animal('b1', { species: 'Cattle', officialTag: '' });
  const settings = { dueAheadDays: 0, overdueWindowDays: 90 };
  const long = summary(dueItems(farmDoc({ animals: [calf, ewe, bought], settings }), '2026-12-01'));
  assert.ok(long.includes('tag c1 2026-03-21 overdue'), '255 days on, still overdue');
  assert.ok(!long.some((l) => l.includes('e1')), 'a sheep\'s electronic tag is its official identity');
  const untagged = untaggedAnimals([calf, ewe, bought, { ...calf, id: 'c2', status: 'sold' }], {}, isOnRegister);
  assert.deepEqual(untagged.map((u) => [u.animal.id, u.deadline]), [['c1', '2026-03-21'], ['b1', null]]);
  assert.deepEqual(untaggedSummary(untagged, '2026-03-10'), { count: 2, overdue: 0, nextDeadline: '2026-03-21' });
  assert.deepEqual(untaggedSummary(untagged, '2026-12-01'), { count: 2, overdue: 1, nextDeadline: null });
  const index = buildSearchIndex([calf, ewe, bought], () => ({}));
  assert.deepEqual(searchAnimals(index, '', { status: 'active', untagged: true }).map((a) => a.id), ['c1', 'b1'],
    'the register\'s "No official tag" filter');
});

test('the holding number decides the country, unless the farm has chosen one', () => {
  const cases = [['12/345/6789', 'england'], ['55/123/0001', 'wales'], ['66/123/4567', 'scotland'],
    ['98/001/0001', 'scotland'],
    ['99/001/0001', 'england'], ['not a CPH', null], ['', null]];
  for (const [holding, country] of cases) assert.equal(countryOfHolding(holding), country, holding);
  assert.equal(farmCountry({ country: 'northern-ireland' }, '12/345/6789'), 'northern-ireland');
  assert.equal(farmCountry({ country: 'atlantis' }, ''), 'england');
});

test('animals that are weighed fall due again after the set time; a corrected weighing counts from its own day', () => {
  const records = [rec('w1', 'a1', 'weight', '2026-01-01', { weightKg: 40 }),
    rec('w2', 'a1', 'weight', '2026-02-01', { weightKg: 48 })];
  const doc = (settings, recs = records) => farmDoc({ animals: [animal('a1'), animal('a2')], records: recs, settings });
  assert.deepEqual(summary(dueItems(doc({ weighEveryDays: 30 }), '2026-03-05')), ['weigh a1 2026-03-03 overdue'],
    'never weighed: not asked');
  assert.deepEqual(summary(dueItems(doc({ weighEveryDays: 0 }), '2026-03-05')), []);
  const superseded = [records[0], { ...records[1], supersededBy: 'w3' },
    rec('w3', 'a1', 'weight', '2026-01-20', { weightKg: 47 })];
  assert.deepEqual(summary(dueItems(doc({ weighEveryDays: 30 }, superseded), '2026-03-05')),
    ['weigh a1 2026-02-19 overdue']);
});

test('a done or dismissed item stays away, and comes back when taken back', () => {
  const records = [rec('b1', 'a1', 'breeding', '2026-01-10'), rec('b2', 'a2', 'breeding', '2026-01-10')];
  const states = [{ id: 'd_1', key: 'birth-due:b1', state: 'dismissed', at: '2026-06-01T10:00:00Z' }, null, { key: 7 }];
  const doc = farmDoc({ animals: [animal('a1'), animal('a2')], records, dueStates: states });
  assert.deepEqual(summary(dueItems(doc, '2026-06-01')), ['birth-due a2 2026-06-06 coming']);
  states.push({ id: 'd_2', key: 'birth-due:b1', state: 'open', at: '2026-06-02T10:00:00Z' });
  assert.equal(dueItems(doc, '2026-06-02').length, 2);
});

test('items of one batch make one line', () => {
  const records = ['a1', 'a2', 'a3']
    .map((id) => rec(`b${id}`, id, 'breeding', id === 'a3' ? '2026-01-11' : '2026-01-10'));
  const lines = groupDueItems(dueItems(farmDoc({ animals: ['a1', 'a2', 'a3'].map((id) => animal(id)), records }),
    '2026-06-01'));
  assert.deepEqual(lines.map((l) => [l.date, l.items.length]), [['2026-06-06', 2], ['2026-06-07', 1]]);
});

test('an animal entered in error has nothing falling due and is not counted on the register', () => {
  const doc = farmDoc({
    animals: [animal('a1'), animal('a2', { enteredInError: true })],
    records: [
      rec('t1', 'a1', 'treatment', '2026-03-01', { meatDays: 10, milkDays: 0 }),
      rec('t2', 'a2', 'treatment', '2026-03-01', { meatDays: 10, milkDays: 0 }),
    ],
  });
  assert.deepEqual(summary(dueItems(doc, '2026-03-04')), ['meat-clear a1 2026-03-11 coming']);
  const counts = registerCounts(doc.animals, '2026-03-04', () => true);
  assert.equal(counts.total.total, 1);
  assert.equal(counts.total.withdrawal, 1);
});

test('cabinet batches out of date or expiring within the days ahead fall due, with done and dismiss', async () => {
  const { fixtureFarm } = await import('./fixture_farm.mjs');
  const { markDue } = await import('../../../resources/web/js/core/due_state.js');
  const { dueWhat } = await import('../../../resources/web/js/core/due_lines.js');
  const { farm, doc, a } = fixtureFarm(); // today is 2027-01-15
  const buy = (batch, expiry, quantity) =>
    farm.savePurchase({ medicineId: null, medicine: 'Pen & Strep', batch, expiry, quantity,
    unit: 'ml', date: '2026-10-01', price: '' }).purchase;
  const soon = buy('S1', '2027-01-20', 50);
  const old = buy('O1', '2027-01-10', 20);
  buy('F1', '2027-03-01', 50);
  const usedUp = buy('U1', '2027-01-18', 10);
  farm.addRecords({ type: 'treatment', date: '2027-01-02', medicine: 'Pen & Strep', purchaseId: usedUp.id, batch: 'U1',
    dose: '10',
    doseUnit: 'ml', meatDays: 0, milkDays: 0 }, [a.bess.id]);
  const batches = () => dueItems(doc, farm.today).filter((i) => i.kind === 'batch-expiry');
  assert.deepEqual(batches().map((i) => [i.batch, i.date, i.when, i.animalId]),
    [['O1', '2027-01-10', 'overdue', null], ['S1', '2027-01-20', 'coming', null]],
    'the out-of-date and the soon-expiring batch; not the one far off, nor the one used up');
  const [oldLine] = groupDueItems(batches());
  assert.equal(dueWhat(oldLine), 'Pen & Strep batch O1 (20 ml left) is out of date');

  markDue(farm, batches().filter((i) => i.batch === 'O1'), 'done');
  markDue(farm, batches().filter((i) => i.batch === 'S1'), 'dismissed');
  assert.deepEqual(batches(), [], 'done and dismissed items leave the list');
  markDue(farm, [{ key: `batch-expiry:${soon.id}:2027-01-20`, date: '2027-01-20' }], 'open');
  assert.deepEqual(batches().map((i) => i.batch), ['S1'], 'taken back, it is due again');
  farm.savePurchase({ ...old, expiry: '2027-01-12' });
  assert.deepEqual(batches().map((i) => i.batch), ['O1', 'S1'], 'a corrected expiry asks again');
  farm.markPurchaseInError(old.id);
  assert.deepEqual(batches().map((i) => i.batch), ['S1'], 'a purchase entered in error is no longer due');
  assert.deepEqual(dueItems({ ...doc, settings: { ...doc.settings, dueAheadDays: 3 } }, farm.today)
    .filter((i) => i.kind === 'batch-expiry').map((i) => i.batch), [], 'the farm\'s days ahead decide how early');
});
