import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dueOf } from '../../../resources/web/js/core/farm_due.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { fixtureFarm } from './fixture_farm.mjs';

test('what falls due is worked out again for every change that can alter it, not for the keeper\'s name', () => {
  const { farm, a } = fixtureFarm();
  const first = dueOf(farm);
  farm.updateFarmDetails({ keeper: 'Ffion Lloyd', name: 'Cae Mawr' });
  assert.equal(dueOf(farm), first, 'the same items, not worked out again');

  farm.updateFarmDetails({ holdingNumber: '54/321/0042' });
  const afterHolding = dueOf(farm);
  assert.notEqual(afterHolding, first, 'the holding number decides which rules of identity apply');

  farm.saveAnimal({ ...a.hal, name: 'Hal' });
  const afterAnimal = dueOf(farm);
  assert.notEqual(afterAnimal, afterHolding);

  farm.replaceDocument(createEmptyDocument(''));
  assert.deepEqual(dueOf(farm), [], 'a document restored in place is worked out afresh');
});
