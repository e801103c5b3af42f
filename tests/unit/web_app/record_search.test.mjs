// The text filter of the medicine book and the records list: a record is found by its animal's tag
// or name, whatever the animal's status, or by its own words, as the farmer types them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { recordsMatching } from '../../../resources/web/js/rules/record_search.js';
import { listOptions } from '../../../resources/web/js/rules/list_choices.js';

function book() {
  const farm = new Farm(createEmptyDocument('2026-01-01T00:00:00Z'),
    { today: '2026-03-10', nowIso: () => '2026-03-10T09:00:00Z' });
  const add = (fields) => farm.saveAnimal({ species: 'Cattle', sex: 'female', ...fields }).animal;
  const bess = add({ officialTag: 'UK 0713393 00045', name: 'Bess' });
  const nell = add({ officialTag: 'UK 0713393 00046', name: 'Nell' });
  const treat = (animal, fields) => farm.addRecords({ type: 'treatment', date: '2026-03-01', meatDays: 0,
    milkDays: 0, ...fields }, [animal.id]).records[0];
  const records = [
    treat(bess, { medicine: 'Pen & Strep', batch: 'PS-118', reason: 'Lameness', givenBy: 'Ffion' }),
    treat(nell, { medicine: 'Metacam', batch: 'M-7', reason: 'Mastitis', givenBy: 'Gwyn', notes: 'Gwartheg Môn' }),
  ];
  farm.addRecords({ type: 'sale', date: '2026-03-05', buyer: 'Mart' }, [nell.id]);
  return { farm, records };
}

test('a record is found by its animal, whatever the animal\'s status, or by its own words', () => {
  const { farm, records } = book();
  const found = (text) => recordsMatching(() => farm.getSearchIndex(), records, text).map((r) => r.medicine);
  const cases = [['', ['Pen & Strep', 'Metacam']], ['  ', ['Pen & Strep', 'Metacam']], ['bess', ['Pen & Strep']],
    ['00046', ['Metacam']], ['Nell', ['Metacam']], ['pen &', ['Pen & Strep']], ['ps-118', ['Pen & Strep']],
    ['MASTITIS', ['Metacam']], ['ffion', ['Pen & Strep']], ['gwyn', ['Metacam']], ['mon', ['Metacam']],
    ['Zolvix', []]];
  for (const [text, medicines] of cases) assert.deepEqual(found(text), medicines, `"${text}"`);
});

test('the farm\'s index of animals is asked for only when there is text to match', () => {
  const { records } = book();
  assert.equal(recordsMatching(() => { throw new Error('asked'); }, records, ' ').length, 2);
});

test('a list to choose from starts with no choice and leaves out what is archived', () => {
  const items = [{ id: 'l_top', name: 'Top field' }, { id: 'l_old', name: 'Old barn', archived: true },
    { id: 'l_shed', name: 'Shed', archived: false }];
  assert.deepEqual(listOptions(items, 'No place'), [['', 'No place'], ['l_top', 'Top field'], ['l_shed', 'Shed']]);
});
