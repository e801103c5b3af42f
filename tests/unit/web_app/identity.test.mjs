// Every animal is known by its tags: one rule for its label, and an electronic tag column in the
// lists, prints and files whenever any animal has one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { animalIdentity, animalLabel } from '../../../resources/web/js/rules/tags.js';
import {
  csvColumns, medicineBook, medicineBookColumns, medicineBookPrint, registerColumns, screenColumns,
} from '../../../resources/web/js/core/lists.js';
import { toCsv } from '../../../resources/web/js/rules/csv.js';

test('an animal is known by its official tag, else its electronic tag, else its management tag, else its name', () => {
  const cases = [
    [{ officialTag: 'UK 1', electronicTag: '826 1', managementTag: '7', name: 'Bess' }, 'UK 1', 'Bess (UK 1)'],
    [{ electronicTag: '826 012345600001', managementTag: '7', name: 'Bess' }, '826 012345600001',
      'Bess (826 012345600001)'],
    [{ managementTag: '7' }, '7', '7'],
    [{ name: 'Bess' }, 'Bess', 'Bess'],
    [{}, '', 'an animal without a tag'],
  ];
  for (const [animal, identity, label] of cases) {
    assert.deepEqual([animalIdentity(animal), animalLabel(animal)], [identity, label]);
  }
});

test('ewes entered by electronic tag only are named in the register, the printed book and its file', () => {
  const farm = new Farm(createEmptyDocument(''), { today: '2027-01-10', nowIso: () => '2027-01-10T09:00:00Z' });
  const ewe = farm.saveAnimal({ electronicTag: '826 012345600077', species: 'Sheep', sex: 'female',
    birthDate: '2024-02-01' }).animal;
  const bare = new Farm(createEmptyDocument(''), { today: '2027-01-10' });
  assert.ok(!screenColumns(registerColumns(bare)).some((c) => c.key === 'electronicTag'), 'no column without one');
  const shown = screenColumns(registerColumns(farm));
  assert.deepEqual(shown.slice(0, 2).map((c) => c.title), ['Official tag', 'EID']);
  assert.equal(shown[1].value(ewe), '826 012345600077');

  farm.addRecords({ type: 'treatment', date: '2027-01-05', medicine: 'Footvax', meatDays: 0, milkDays: 0 }, [ewe.id]);
  const book = medicineBookPrint(farm, medicineBook(farm));
  const animals = book.columns.find((c) => c.title === 'Animals');
  assert.equal(animals.value(book.rows[0]), '826\u00a0012345600077', 'not "?" on paper');
  const csv = toCsv(csvColumns(medicineBookColumns(farm)), medicineBook(farm));
  assert.match(csv, /Electronic tag/);
  assert.match(csv, /826 012345600077/);
});
