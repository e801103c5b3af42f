// How a due item reads on Today, on paper and in the spreadsheet: the farmer's words for each
// kind, the species' own word for a birth, and when it falls.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dueColumns, dueWhat, dueWhen } from '../../../resources/web/js/core/due_lines.js';

test('each kind of due item reads in the farmer\'s words', () => {
  const cases = [
    [{ kind: 'meat-clear', date: '2026-12-18', subject: 'Pen & Strep' },
      'Meat clear from 18 Dec 2026 (after Pen & Strep)'],
    [{ kind: 'meat-clear', date: '2026-12-18' }, 'Meat clear from 18 Dec 2026'],
    [{ kind: 'milk-clear', date: '2026-12-18', milking: 'evening', subject: 'Mastitis tubes' },
      'Milk clear from the evening milking of 18 Dec 2026 (after Mastitis tubes)'],
    [{ kind: 'dose', subject: 'Metacam', dose: 2, of: 3 }, 'Metacam: dose 2 of 3'],
    [{ kind: 'dose', subject: 'Metacam', items: [{ dose: 3, of: 3 }, { dose: 2, of: 3 }] }, 'Metacam: dose 3 of 3'],
    [{ kind: 'birth-due', subject: 'Sheep' }, 'Lambing due'],
    [{ kind: 'birth-due', subject: 'cows' }, 'Calving due'],
    [{ kind: 'birth-due', subject: 'Pigs' }, 'Farrowing due'],
    [{ kind: 'birth-due', subject: 'Llamas' }, 'Birth due'],
    [{ kind: 'booster', subject: 'Heptavac P' }, 'Heptavac P: booster'],
    [{ kind: 'tag', subject: 'Cattle' }, 'Official tag for cattle born here'],
    [{ kind: 'tag' }, 'Official tag for young born here'],
    [{ kind: 'register', subject: 'BCMS' }, 'Register the birth with BCMS'],
    [{ kind: 'weigh' }, 'Weigh again (not weighed for the set time)'],
    [{ kind: 'batch-expiry', subject: 'Zolvix', batch: 'B1', remaining: 100, unit: 'ml', date: '2027-01-01' },
      'Zolvix batch B1 (100 ml left) expires 1 Jan 2027'],
    [{ kind: 'a-kind-to-come' }, 'a-kind-to-come'],
  ];
  for (const [item, words] of cases) assert.equal(dueWhat(item), words, JSON.stringify(item));
});

test('a due item falls today, is overdue since its day, or falls on its day', () => {
  const today = '2026-12-18';
  assert.deepEqual([{ when: 'today', date: '2026-12-17' }, { when: 'coming', date: today },
    { when: 'overdue', date: '2026-12-01' }, { when: 'coming', date: '2026-12-25' }].map((i) => dueWhen(i, today)),
  ['Today', 'Today', 'Overdue since 1 Dec 2026', '25 Dec 2026']);
});

test('the columns name the animal and its tags from the register, and nothing for an item of no animal', () => {
  const bess = { id: 'a_bess', name: 'Bess', officialTag: 'UK 100001 00001', electronicTag: '826 0001',
    managementTag: '1', species: 'Cattle' };
  const farm = { animal: (id) => (id === bess.id ? bess : null) };
  const row = (item) => Object.fromEntries(dueColumns(farm).map((c) => [c.title, c.value(item)]));
  assert.deepEqual(row({ kind: 'weigh', when: 'overdue', date: '2026-12-01', animalId: 'a_bess' }), {
    Due: '2026-12-01', State: 'overdue', Kind: 'Weigh', What: 'Weigh again (not weighed for the set time)',
    Animal: 'Bess (UK 100001 00001)', 'Official tag': 'UK 100001 00001', 'Electronic tag': '826 0001',
    'Management tag': '1', Species: 'Cattle' });
  assert.deepEqual(row({ kind: 'batch-expiry', when: 'coming', date: '2027-01-01', subject: 'Zolvix', batch: 'B1',
    remaining: 1, unit: 'bottle' }), { Due: '2027-01-01', State: 'coming', Kind: 'Cabinet batch expires',
    What: 'Zolvix batch B1 (1 bottle left) expires 1 Jan 2027', Animal: '', 'Official tag': '',
    'Electronic tag': '', 'Management tag': '', Species: '' });
});
