// The list an inspector or the tanker driver asks for: each animal's meat and milk clear times and
// the medicine behind them, as dates in the spreadsheet and as words on paper and on the screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { csvColumns, forPrint, screenColumns, withdrawalColumns } from '../../../resources/web/js/core/lists.js';

// Bess given Pen & Strep two days ago (28 days for meat, 3 for milk) and mastitis tubes yesterday
// (5 days for milk, none for meat); Nell, never treated.
function dairy() {
  const farm = new Farm(createEmptyDocument('2026-01-01T00:00:00Z'),
    { today: '2026-03-10', nowIso: () => '2026-03-10T09:00:00Z' });
  const add = (fields) => farm.saveAnimal({ species: 'Cattle', sex: 'female', ...fields }).animal;
  const bess = add({ officialTag: 'UK 0713393 00045', managementTag: '45', name: 'Bess' });
  const nell = add({ officialTag: 'UK 0713393 00046', name: 'Nell' });
  farm.addRecords({ type: 'treatment', date: '2026-03-08', medicine: 'Pen & Strep', meatDays: 28, milkDays: 3 },
    [bess.id]);
  farm.addRecords({ type: 'treatment', date: '2026-03-09', medicine: 'Mastitis tubes', meatDays: 0, milkDays: 5 },
    [bess.id]);
  return { farm, bess, nell };
}

const rowOf = (columns, animal) => Object.fromEntries(columns.map((c) => [c.title, String(c.value(animal) ?? '')]));
const printed = (farm) => forPrint(withdrawalColumns(farm).filter((c) => c.print || c.printOnly));

test('in the spreadsheet an animal in withdrawal has its clear dates, milking and medicine', () => {
  const { farm, bess, nell } = dairy();
  const csv = csvColumns(withdrawalColumns(farm));
  assert.deepEqual(rowOf(csv, bess), { 'Official tag': bess.officialTag, 'Electronic tag': '',
    'Management tag': '45', Name: 'Bess', Species: 'Cattle', 'Meat clear from': '2026-04-05',
    'Meat: medicine': 'Pen & Strep',
    'Milk clear from': '2026-03-14', 'Milk clear at milking': 'morning 06:00',
    'Milk: medicine': 'Mastitis tubes' });
  assert.deepEqual(Object.values(rowOf(csv, nell)).slice(5), ['', '', '', '', ''], 'nothing withheld, nothing told');
});

test('on paper and on the screen the clear times read as the farmer says them', () => {
  const { farm, bess, nell } = dairy();
  const paper = rowOf(printed(farm), bess);
  assert.deepEqual(Object.keys(paper), ['Official tag', 'Management tag', 'Name', 'Species', 'Meat clear from',
    'Meat: medicine', 'Milk clear from', 'Milk: medicine'], 'no electronic tag column on a farm without one');
  assert.deepEqual([paper['Meat clear from'], paper['Meat: medicine'], paper['Milk: medicine']],
    ['5 Apr 2026', 'Pen & Strep', 'Mastitis tubes']);
  assert.equal(paper['Milk clear from'].replace(/\u00a0/g, ' '), 'the morning milking of 14 Mar 2026');
  const screen = screenColumns(withdrawalColumns(farm));
  const cells = (animal) => screen.map((c) => `${c.title}: ${c.value(animal)}`);
  assert.deepEqual(cells(bess), [`Animal: Bess (${bess.officialTag})`, 'Species: Cattle',
    'Meat clear from: 5 Apr 2026', 'Because of: Pen & Strep', 'Milk clear from: the morning milking of 14 Mar 2026',
    'Because of: Mastitis tubes']);
  assert.deepEqual(cells(nell).slice(2), ['Meat clear from: clear', 'Because of: ', 'Milk clear from: clear',
    'Because of: ']);
});
