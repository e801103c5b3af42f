// The due items a change works out again for the animals it touched are the items the whole farm
// gives when worked out afresh, whatever the run of changes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from './fast_check.mjs';
import { dueOf } from '../../../resources/web/js/core/farm_due.js';
import { dueItems } from '../../../resources/web/js/rules/due.js';
import { changes, farmWithCabinet } from './random_changes.mjs';

test('due items worked out for what each change touched equal the whole farm worked out afresh', () => {
  fc.assert(fc.property(fc.array(fc.oneof(...changes), { minLength: 1, maxLength: 12 }), (run) => {
    const { farm, world } = farmWithCabinet();
    dueOf(farm);
    for (const change of run) {
      change(farm, world);
      assert.deepEqual(dueOf(farm), dueItems(farm.doc, farm.today));
    }
  }), { numRuns: 150 });
});
