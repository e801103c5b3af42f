// A batch's count on every day follows from its records: no accepted record, correction or mark
// "entered in error" ever leaves a day below nought, a refusal is made only when the change would
// lower a day below nought, and the reports count the head the rule counts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc, { RUNS } from './fast_check.mjs';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { addDays } from '../../../resources/web/js/rules/dates.js';
import {
  batchChangeProblem, batchCount, batchLedger, countChange, daysBelowZero,
} from '../../../resources/web/js/rules/batches.js';
import { inventoryReport, mortalityReport, movementReport } from '../../../resources/web/js/rules/reports.js';
import { registerCounts } from '../../../resources/web/js/rules/farm_counts.js';

const TODAY = '2026-12-31';
const NOW = '2026-12-31T09:00:00Z';

function pigFarm(doc = createEmptyDocument(NOW)) {
  const farm = new Farm(doc, { today: TODAY, nowIso: () => NOW });
  const batch = (doc.batches || [])[0] || farm.saveBatch({ species: 'Pigs', mark: 'UK 123456' }).batch;
  return { farm, batch };
}

// The count as a plain sum, to hold the rule to.
const naiveCount = (records, id, day) => records.filter((r) => r.batchId === id && !r.deleted && r.date <= day)
  .reduce((n, r) => n + countChange(r), 0);

const day = fc.integer({ min: 0, max: 59 }).map((n) => addDays('2026-11-01', n));
const fact = fc.oneof(
  fc.record({ type: fc.constant('birth'), count: fc.integer({ min: 1, max: 60 }) }),
  fc.record({ type: fc.constant('movement'), direction: fc.constantFrom('on', 'off', 'internal'),
    count: fc.integer({ min: 1, max: 60 }) }),
  fc.record({ type: fc.constantFrom('death', 'sale', 'treatment'), count: fc.integer({ min: 1, max: 60 }) }),
);
const step = fc.oneof(
  fc.record({ op: fc.constant('add'), date: day, fact }),
  fc.record({ op: fc.constant('edit'), pick: fc.nat(), date: fc.option(day), count: fc.integer({ min: 1, max: 60 }) }),
  fc.record({ op: fc.constant('mark'), pick: fc.nat() }),
);

function apply(farm, batch, s) {
  const records = (farm.doc.batchRecords || []).filter((r) => !r.deleted);
  const picked = records.length ? records[s.pick % records.length] : null;
  if (s.op === 'add') return farm.addBatchRecord(batch.id, { ...s.fact, date: s.date, meatDays: 7, milkDays: 0 });
  if (!picked) return { ok: true };
  if (s.op === 'mark') return farm.markBatchRecordInError(picked.id);
  return farm.updateBatchRecord(picked.id, { count: s.count, ...(s.date ? { date: s.date } : {}) });
}

test('no accepted sequence of records, corrections and marks leaves a day below nought', () => {
  fc.assert(fc.property(fc.array(step, { maxLength: 30 }), (steps) => {
    const { farm, batch } = pigFarm();
    for (const s of steps) {
      const before = structuredClone(farm.doc.batchRecords || []);
      const result = apply(farm, batch, s);
      const now = JSON.stringify(farm.doc.batchRecords || []);
      if (!result.ok) assert.equal(now, JSON.stringify(before), 'refused: as it was');
      assert.deepEqual(daysBelowZero(farm.doc.batchRecords, batch.id), [], JSON.stringify(result));
    }
    // The card's running count ends each day on the day's count.
    const ledger = batchLedger(farm.doc.batchRecords, batch.id);
    for (const { record } of ledger) {
      const lastOfDay = ledger.filter((l) => l.record.date === record.date).at(-1).after;
      assert.equal(lastOfDay, naiveCount(farm.doc.batchRecords, batch.id, record.date));
    }
  }), RUNS);
});

test('a change is refused only when it would lower some day below nought, never when it only raises', () => {
  const raw = fc.record({ date: day, fact });
  fc.assert(fc.property(fc.array(raw, { maxLength: 12 }), raw, (stored, next) => {
    // Records as merged from another computer: taken as they come, below nought or not.
    const records = stored.map((r, i) => ({ ...r.fact, date: r.date, id: `br_${i}`, batchId: 'b_1',
      createdAt: NOW, deleted: false }));
    const candidate = { ...next.fact, date: next.date, id: 'br_new', batchId: 'b_1', createdAt: NOW };
    const after = [...records, candidate];
    const problem = batchChangeProblem(records, after, 'b_1');
    const lowered = [...records, candidate].map((r) => r.date)
      .some((d) => naiveCount(after, 'b_1', d) < 0 && naiveCount(after, 'b_1', d) < naiveCount(records, 'b_1', d));
    assert.equal(problem !== null, lowered, problem || 'accepted');
    if (countChange(candidate) >= 0) assert.equal(problem, null, 'what only raises counts is always allowed');
  }), RUNS);
});

test('the reports count the head the rule counts, on every day', () => {
  fc.assert(fc.property(fc.array(step, { maxLength: 20 }), day, (steps, onDay) => {
    const { farm, batch } = pigFarm();
    for (const s of steps) apply(farm, batch, s);
    const count = batchCount(farm.doc.batchRecords, batch.id, onDay);
    assert.equal(inventoryReport(farm.doc, onDay).total, count, 'the holding on a date');
    const today = registerCounts(farm.doc.animals, TODAY, () => false, farm.batchesNow());
    assert.equal(today.total.total, batchCount(farm.doc.batchRecords, batch.id, TODAY), 'Today');
    const moves = movementReport(farm.doc, '2026-01-01', onDay).totals.find((t) => t.species === 'Pigs');
    const net = moves ? moves.birth + moves.on - moves.off - moves.sale - moves.death : 0;
    assert.equal(net, count, 'the year\'s movements add up to the count');
    const [pigs] = mortalityReport(farm.doc, '2026-01-01', onDay).rows;
    assert.equal(pigs ? pigs.atEnd : 0, count, 'mortality ends on the count');
  }), RUNS);
});

// The pig unit of the report: born 52, 2 died, 30 moved off; a death of 25 dated before them all.
test('a back-dated death that would leave a later day below nought is refused, naming the day', () => {
  const { farm, batch } = pigFarm();
  const add = (fields) => farm.addBatchRecord(batch.id, fields);
  add({ type: 'birth', date: '2026-11-10', count: 52 });
  const died = add({ type: 'death', date: '2026-12-15', count: 2 }).record;
  add({ type: 'movement', direction: 'off', date: '2026-12-20', count: 30 });
  const refused = add({ type: 'death', date: '2026-12-10', count: 25 });
  assert.deepEqual(refused.errors,
    ['On 20 Dec 2026 the batch would hold -5: no more can leave than it holds that day.']);
  assert.equal(add({ type: 'death', date: '2026-12-10', count: 20 }).ok, true, 'what the days allow is taken');
  assert.match(farm.updateBatchRecord(died.id, { count: 8 }).errors[0], /On 20 Dec 2026 the batch would hold -6/);
  const treated = add({ type: 'treatment', date: '2026-12-21', count: 5250, medicine: 'Pen', meatDays: 7 });
  assert.deepEqual(treated.errors, ['The batch holds 0 on 21 Dec 2026, fewer than 5250.']);

  // A stored batch already below nought loads, shows the day, and can be mended.
  const doc = structuredClone(farm.doc);
  doc.batchRecords.push({ id: 'br_merged', batchId: batch.id, type: 'death', date: '2026-12-01', count: 10,
    deleted: false, createdAt: NOW });
  const mended = pigFarm(doc).farm;
  assert.deepEqual(daysBelowZero(doc.batchRecords, batch.id).map((d) => [d.date, d.count]),
    [['2026-12-20', -10]]);
  assert.match(mended.addBatchRecord(batch.id, { type: 'death', date: '2026-12-19', count: 1 }).errors[0],
    /On 20 Dec 2026 the batch would hold -11/);
  assert.equal(mended.markBatchRecordInError('br_merged').ok, true);
  assert.deepEqual(daysBelowZero(doc.batchRecords, batch.id), []);
});
