// The printed medicine book: a treatment given to many animals at once is one entry, and only
// records that agree on everything the book shows are joined.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  bookEntries, entryAnimals, entryQuantity, entrySpecies,
} from '../../../resources/web/js/rules/medicine_book.js';

const given = (id, animalId, fields = {}) => ({
  id, animalId, eventId: 'ev1', type: 'treatment', date: '2026-03-02', medicine: 'Closamectin',
  medicineId: 'm1', batch: 'B7', dose: 10, doseUnit: 'ml', meatDays: 28, ...fields,
});

test('one event given alike to many animals is one entry holding every record, in their order', () => {
  const records = [given('r1', 'a1'), given('r2', 'a2'), given('r3', 'a3')];
  const entries = bookEntries(records);
  assert.equal(entries.length, 1);
  assert.equal(entries[0].id, 'r1');
  assert.equal(entries[0].medicine, 'Closamectin');
  assert.deepEqual(entries[0].records.map((r) => r.id), ['r1', 'r2', 'r3']);
});

test('records of one event that differ in what the book shows stay entries of their own', () => {
  const differences = [
    ['dose', 12], ['batch', 'B8'], ['doseUnit', 'mg'], ['date', '2026-03-03'], ['lastDoseDate', '2026-03-05'],
    ['medicine', 'Ivomec'], ['medicineId', 'm2'], ['route', 'oral'], ['reason', 'worms'], ['givenBy', 'Sam'],
    ['meatDays', 35], ['milkDays', 3], ['notForMilk', true], ['meatClearDate', '2026-04-01'],
    ['milkClearDate', '2026-03-09'], ['notes', 'kicked'], ['type', 'vaccination'], ['vet', 'J. Price'],
    ['doseCount', 3], ['periods', [{ days: 7 }]], ['cascade', true], ['doseTime', '07:30'],
    ['milkClearMilking', 'evening'], ['eggsClearDate', '2026-03-20'],
  ];
  for (const [field, value] of differences) {
    const entries = bookEntries([given('r1', 'a1'), given('r2', 'a2', { [field]: value }), given('r3', 'a3')]);
    assert.deepEqual(entries.map((e) => e.records.map((r) => r.id)), [['r1', 'r3'], ['r2']], field);
  }
});

test('records without an event are never joined, even when alike; other events stay apart', () => {
  const lone = (id, animalId) => given(id, animalId, { eventId: undefined });
  const entries = bookEntries([lone('r1', 'a1'), lone('r2', 'a2'), given('r3', 'a3', { eventId: 'ev2' }),
    given('r4', 'a4')]);
  assert.deepEqual(entries.map((e) => e.records.map((r) => r.id)), [['r1'], ['r2'], ['r3'], ['r4']]);
  assert.deepEqual(bookEntries([]), []);
});

test("an entry names its one animal, or counts many with their group when they share one", () => {
  const labelOf = (id) => `Tag ${id}`;
  const groupOf = (id) => ({ a1: 'Ewe mob B', a2: 'Ewe mob B', a3: 'Tups' })[id] ?? '';
  const [one] = bookEntries([given('r1', 'a1')]);
  assert.equal(entryAnimals(one, labelOf, groupOf), 'Tag a1');
  const [mob] = bookEntries([given('r1', 'a1'), given('r2', 'a2')]);
  assert.equal(entryAnimals(mob, labelOf, groupOf), '2 animals (Ewe mob B): Tag a1, Tag a2');
  const [mixed] = bookEntries([given('r1', 'a1'), given('r3', 'a3')]);
  assert.equal(entryAnimals(mixed, labelOf, groupOf), '2 animals: Tag a1, Tag a3');
  const [ungrouped] = bookEntries([given('r1', 'x1'), given('r2', 'x2')]);
  assert.equal(entryAnimals(ungrouped, labelOf, groupOf), '2 animals: Tag x1, Tag x2');
});

test('an entry says how much was given: each dose, the doses of the course, and the whole where known', () => {
  const cases = [
    [{ dose: 20, doseUnit: 'ml' }, 6, ['20 ml each', '1 dose', '120 ml in all']],
    [{ dose: 20, doseUnit: 'ml', doseCount: 3 }, 2, ['20 ml each', '3 doses', '120 ml in all']],
    [{ dose: 0.1, doseUnit: 'ml', doseCount: 3 }, 1, ['0.1 ml each', '3 doses', '0.3 ml in all']],
    [{ dose: 2.5, doseUnit: 'mg/kg' }, 10, ['2.5 mg/kg each', '1 dose']],
    [{ dose: 2.5, doseUnit: 'ml / KG' }, 10, ['2.5 ml / KG each', '1 dose']],
    [{ dose: 4 }, 3, ['4 each', '1 dose', '12 in all']],
    [{ dose: 'a squirt', doseUnit: 'ml' }, 3, ['a squirt ml each', '1 dose']],
    [{ doseCount: 2 }, 3, ['2 doses']],
    [{ dose: 5, doseUnit: 'ml', doseCount: 0 }, 2, ['5 ml each', '1 dose', '10 ml in all']],
    [{ dose: 5, doseUnit: 'ml' }, 0, ['5 ml each', '1 dose']],
  ];
  for (const [entry, head, expected] of cases) {
    assert.deepEqual(entryQuantity(entry, head), expected, `${JSON.stringify(entry)} × ${head}`);
  }
});

test("an entry names its animals' species once each, in the order met, leaving out the unknown", () => {
  const speciesOf = (id) => ({ a1: 'Sheep', a2: 'Goats', a3: 'Sheep' })[id] ?? '';
  const [entry] = bookEntries([given('r1', 'a1'), given('r2', 'a2'), given('r3', 'a3'), given('r4', 'x')]);
  assert.equal(entrySpecies(entry, speciesOf), 'Sheep, Goats');
})
