import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { documentError } from '../../../resources/web/js/rules/document_check.js';
import { withdrawalColumns } from '../../../resources/web/js/core/lists.js';
import { foodsOf, withdrawalProblems } from '../../../resources/web/js/rules/treatment_entry.js';
import { milkSoldSpecies } from '../../../resources/web/js/rules/milk_sold.js';

// A suckler cow, a dairy goat and a ewe, each given a pour-on "not for milk" with a short meat
// period, and a wormer with a dated milk withdrawal.
function mixedFarm(milkSoldFor) {
  const farm = new Farm(createEmptyDocument(''), { today: '2027-01-10', nowIso: () => '2027-01-10T09:00:00Z' });
  if (milkSoldFor) farm.updateSettings({ milkSoldFor });
  const add = (officialTag, species) => farm.saveAnimal({ officialTag, species, sex: 'female' }).animal;
  const cow = add('UK 100001 00001', 'Cattle');
  const goat = add('UK 100001 00002', 'Goats');
  const ewe = add('UK 0712345 00011', 'Sheep');
  farm.addRecords({ type: 'treatment', date: '2026-01-05', medicine: 'Pour-on', meatDays: 10, notForMilk: true },
    [cow.id, goat.id]);
  farm.addRecords({ type: 'treatment', date: '2027-01-08', medicine: 'Wormer', meatDays: 0, milkDays: 7 }, [ewe.id]);
  return { farm, cow, goat, ewe };
}

test('milk withdrawal is counted only for the species whose milk is sold', () => {
  const cases = [
    [undefined, { cow: true, goat: true, ewe: true }, 3, 'not yet said: every milk species, as before'],
    [['goats'], { cow: false, goat: true, ewe: false }, 1, 'a goat dairy'],
    [[], { cow: false, goat: false, ewe: false }, 0, 'a beef herd that sells no milk'],
    [['cattle', 'sheep'], { cow: true, goat: false, ewe: true }, 2, 'cows and ewes milked'],
  ];
  for (const [sold, inMilk, badge, why] of cases) {
    const { farm, cow, goat, ewe } = mixedFarm(sold);
    const milkOf = (a) => !!(farm.withdrawalOf(a.id) && farm.withdrawalOf(a.id).inMilk);
    assert.deepEqual({ cow: milkOf(cow), goat: milkOf(goat), ewe: milkOf(ewe) }, inMilk, why);
    assert.equal(farm.countInWithdrawalNow(), badge, `${why}: the badge`);
    const milkColumns = withdrawalColumns(farm).filter((c) => c.title.startsWith('Milk'));
    assert.equal(milkColumns.length > 0, !sold || sold.length > 0, `${why}: the milk columns`);
    assert.equal(documentError(farm.doc), null, why);
  }
});

test('changing the milk sold recounts the withdrawal at once', () => {
  const { farm, cow } = mixedFarm([]);
  assert.equal(farm.withdrawalOf(cow.id), null);
  farm.updateSettings({ milkSoldFor: ['cattle'] });
  assert.equal(farm.withdrawalOf(cow.id).milkBarred, true, 'a pour-on not for milk bars her milk again');
});

test('a treatment form asks no milk period where the milk is not sold', () => {
  const settings = { milkSoldFor: ['goats'] };
  assert.deepEqual([foodsOf('Cattle', settings), foodsOf('Goats', settings), foodsOf('Cattle')],
    [['meat'], ['meat', 'milk'], ['meat', 'milk']]);
  const medicine = { name: 'Wormer', periods: { any: { meat: { amount: 14, unit: 'days' }, milk: null, eggs: null } } };
  const ask = (s) => withdrawalProblems({ medicine, species: 'Cattle', periods: { meat: { amount: 14, unit: 'days' } },
    settings: s });
  assert.equal(ask(settings).length, 0, 'a beef cow needs no milk period');
  assert.equal(ask(null).length, 1, 'a dairy cow does');
  assert.deepEqual([...milkSoldSpecies({ milkSoldFor: ['cattle', 'llamas'] })], ['cattle'], 'unknown species dropped');
});
