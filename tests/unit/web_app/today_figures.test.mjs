// Today's counts, litters and newest records, brought up to date from each change, are what the
// whole farm gives when read afresh, whatever the run of changes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from './fast_check.mjs';
import { recentRecords, todayFigures } from '../../../resources/web/js/core/today_figures.js';
import { registerCounts } from '../../../resources/web/js/rules/farm_counts.js';
import { changes, farmWithCabinet } from './random_changes.mjs';

function readAfresh(farm) {
  const inCounts = [...farm.batchesNow(), ...farm.littersNow()];
  return {
    counts: registerCounts(farm.doc.animals, farm.today, (id) => farm.isInWithdrawalNow(id), inCounts),
    counted: inCounts.reduce((n, b) => n + b.count, 0),
    recent: recentRecords(farm.doc.records),
  };
}

test('Today\'s figures brought up to date from each change equal the whole farm read afresh', () => {
  fc.assert(fc.property(fc.array(fc.oneof(...changes), { minLength: 1, maxLength: 14 }), (run) => {
    const { farm, world } = farmWithCabinet();
    todayFigures(farm);
    for (const change of run) {
      change(farm, world);
      assert.deepEqual(todayFigures(farm), readAfresh(farm));
    }
  }), { numRuns: 200 });
});

test('the newest records are by when they were made, the earlier in the list first of two made together', () => {
  const made = (id, createdAt, deleted = false) => ({ id, createdAt, deleted });
  const records = [made('a', '2027-01-02'), made('b', '2027-01-03'), made('c', '2027-01-02'),
    made('d', '2027-01-04', true), made('e', '')];
  assert.deepEqual(recentRecords(records, 3).map((r) => r.id), ['b', 'a', 'c']);
  assert.deepEqual(recentRecords(records).map((r) => r.id), ['b', 'a', 'c', 'e']);
});
