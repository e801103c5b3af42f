import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { documentError } from '../../../resources/web/js/rules/document_check.js';
import { animalsInWithdrawal } from '../../../resources/web/js/core/lists.js';
import { isNeverForFood, neverForFoodMark, sendsForFood } from '../../../resources/web/js/rules/food_chain.js';

// A pony and a beef cow both given a long-acting painkiller; the pony's passport declares it
// not for human consumption.
function ponyFarm() {
  const farm = new Farm(createEmptyDocument(''), { today: '2027-01-10', nowIso: () => '2027-01-10T09:00:00Z' });
  const pony = farm.saveAnimal({ managementTag: 'P1', name: 'Bramble', species: 'Horses', sex: 'female',
    neverForFood: neverForFoodMark('passport', '2026-05-01') }).animal;
  const cow = farm.saveAnimal({ officialTag: 'UK 100001 00001', species: 'Cattle', sex: 'male' }).animal;
  farm.addRecords({ type: 'treatment', date: '2027-01-08', medicine: 'Phenylbutazone', meatDays: 60 },
    [pony.id, cow.id]);
  return { farm, pony, cow };
}

test('an animal never for food is excluded from the withdrawal counts, not waiting', () => {
  const { farm, pony, cow } = ponyFarm();
  assert.equal(farm.withdrawalOf(pony.id), null);
  assert.equal(farm.withdrawalOf(cow.id).meatClear, '2027-03-09');
  assert.equal(farm.countInWithdrawalNow(), 1, 'the badge counts the cow only');
  assert.deepEqual(animalsInWithdrawal(farm).map((a) => a.id), [cow.id]);
  assert.equal(documentError(farm.doc), null);
});

test('the mark is for good: a later save without it keeps it', () => {
  const { farm, pony, cow } = ponyFarm();
  farm.saveAnimal({ id: pony.id, name: 'Bramble II', neverForFood: null });
  assert.deepEqual(farm.animal(pony.id).neverForFood, { reason: 'passport', date: '2026-05-01' });
  farm.saveAnimal({ id: cow.id, neverForFood: neverForFoodMark('pet', '2027-01-10') });
  assert.equal(isNeverForFood(farm.animal(cow.id)), true);
  assert.equal(farm.withdrawalOf(cow.id), null, 'marked, the cow leaves the counts at once');
  farm.saveAnimal({ id: cow.id, neverForFood: neverForFoodMark('sausages', '') });
  assert.equal(farm.animal(cow.id).neverForFood.reason, 'pet', 'an unknown reason is no mark and changes nothing');
  assert.equal(neverForFoodMark('sausages', ''), null);
});

test('what sends an animal towards the food chain', () => {
  const cases = [
    [{ type: 'sale', forSlaughter: true }, true],
    [{ type: 'sale' }, false],
    [{ type: 'movement', direction: 'off', forSlaughter: true }, true],
    [{ type: 'movement', direction: 'internal', forSlaughter: true }, false],
    [{ type: 'death', forMeat: true }, true],
    [{ type: 'death', kind: 'died' }, false],
    [{ type: 'treatment', forSlaughter: true }, false],
  ];
  for (const [record, sends] of cases) assert.equal(sendsForFood(record), sends, JSON.stringify(record));
});
