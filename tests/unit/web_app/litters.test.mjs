// Litters kept as counts on the sow, weaned into a batch once: the head are the litter's until
// the weaning and the batch's after it, so no total ever counts them twice.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { litterHead, litterProblems, littersOnHolding } from '../../../resources/web/js/rules/litters.js';
import { registerCounts } from '../../../resources/web/js/rules/farm_counts.js';
import { inventoryReport, mortalityReport, movementReport } from '../../../resources/web/js/rules/reports.js';
import { recordSummary } from '../../../resources/web/js/rules/records.js';
import fc, { RUNS } from './fast_check.mjs';
import { schemaError } from '../../../resources/web/js/rules/document_check.js';

const TODAY = '2026-12-18';
const NOW = '2026-12-18T09:00:00Z';

function sows() {
  const farm = new Farm(createEmptyDocument(NOW), { today: TODAY, nowIso: () => NOW });
  const sow = (tag) => farm.saveAnimal({ officialTag: tag, species: 'Pigs', sex: 'female', birthDate: '2024-01-01' })
    .animal;
  const [mabel, nancy] = [sow('AB1234 001'), sow('AB1234 002')];
  const litter = (dam, fields) => {
    const result = farm.addRecords({ type: 'birth', date: '2026-11-10', ...fields }, [dam.id], []);
    assert.equal(result.ok, true, JSON.stringify(result));
    return result.records[0];
  };
  const batch = farm.saveBatch({ species: 'Pigs', mark: 'AB1234', name: 'Weaners pen 4' }).batch;
  const total = () => registerCounts(farm.doc.animals, farm.today, () => false,
    [...farm.batchesNow(), ...farm.littersNow()]).total.total;
  return { farm, mabel, nancy, litter, batch, total };
}

test('a litter\'s counts are checked and its head follows its fostering', () => {
  const cases = [
    [{ bornAlive: 14, bornDead: 1 }, []],
    [{ bornAlive: 0, bornDead: 0 }, ['A litter is 1 to 40 young.']],
    [{ bornAlive: 2.5 }, ['Give how many were born alive and dead, as whole numbers.']],
    [{ bornAlive: 10, fosteredOn: 2 }, ['Give the day they were fostered on.']],
    [{ bornAlive: 10, fosteredOff: 2, fosteredOffDate: '2026-11-01', date: '2026-11-10' },
      ['They cannot be fostered off before the birth.']],
    [{ bornAlive: 3, fosteredOff: 4, fosteredOffDate: '2026-11-11' },
      ['More cannot be fostered off than the litter holds.']],
  ];
  for (const [fields, problems] of cases) assert.deepEqual(litterProblems(fields), problems, JSON.stringify(fields));
  const record = { date: '2026-11-10', bornAlive: 14, fosteredOn: 2, fosteredOnDate: '2026-11-11', fosteredOff: 3,
    fosteredOffDate: '2026-11-12' };
  assert.deepEqual(['2026-11-09', '2026-11-10', '2026-11-11', '2026-11-12'].map((d) => litterHead(record, d)),
    [0, 14, 16, 13]);
  assert.equal(recordSummary({ type: 'birth', offspringIds: [], ...record, bornDead: 1 }),
    '14 born alive · 1 born dead · 2 fostered on · 3 fostered off');
});

test('two litters weaned into a batch once: every total the same the day before and after', () => {
  const { farm, mabel, nancy, litter, batch, total } = sows();
  const first = litter(mabel, { bornAlive: 14, bornDead: 1 });
  const second = litter(nancy, { bornAlive: 12, fosteredOff: 1, fosteredOffDate: '2026-11-12' });
  assert.equal(farm.doc.animals.length, 2, 'no piglet is registered');
  assert.equal(total(), 2 + 14 + 11);
  const before = inventoryReport(farm.doc, '2026-12-01').total;

  const weanOf = (fields) => farm.addBatchRecord(batch.id, { type: 'weaning', date: '2026-12-02', ...fields });
  assert.deepEqual(weanOf({ litterIds: [first.id, second.id], count: 26 }).errors,
    ['The litters and young chosen are 25 on 2 Dec 2026, fewer than 26.']);
  const weaned = weanOf({ litterIds: [first.id, second.id], count: 24 });
  assert.equal(weaned.ok, true, JSON.stringify(weaned));
  assert.match(weanOf({ litterIds: [first.id], count: 1 }).errors[0], /weaned already/, 'a litter is weaned once');

  assert.equal(total(), 2 + 24, 'Today: the batch, not the litters');
  assert.deepEqual(littersOnHolding(farm.doc, TODAY), []);
  assert.equal(inventoryReport(farm.doc, '2026-12-03').total, before - 1);
  const [pigs] = mortalityReport(farm.doc, '2026-01-01', '2026-12-31').rows;
  assert.deepEqual([pigs.born, pigs.stillborn, pigs.died, pigs.atEnd], [26, 1, 1, 26],
    'the one short at weaning died before it');
  const moves = movementReport(farm.doc, '2026-01-01', '2026-12-31');
  assert.deepEqual(moves.totals.map((t) => [t.species, t.birth, t.stillborn]), [['Pigs', 26, 1]]);

  assert.equal(schemaError(farm.doc, { quick: false }), null, 'the schema knows every field written');
  assert.equal(farm.markBatchRecordInError(weaned.record.id).ok, true);
  assert.equal(total(), 2 + 25, 'the litters are back on their dams');
});

test('young registered one by one and weaned into a batch end their time on the register that day', () => {
  const { farm, mabel, batch, total } = sows();
  const born = farm.addRecords({ type: 'birth', date: '2026-11-10' }, [mabel.id],
    [{ sex: 'male', managementTag: 'P1' }, { sex: 'female', managementTag: 'P2' }]);
  const [p1, p2] = born.offspring;
  assert.equal(total(), 4);
  const before = inventoryReport(farm.doc, '2026-12-03').total;
  const early = farm.addBatchRecord(batch.id, { type: 'weaning', date: '2026-11-01', count: 1, animalIds: [p1.id] });
  assert.deepEqual(early.errors, ['P1 cannot be weaned into this batch.'], 'not before it was born');
  const weaned = farm.addBatchRecord(batch.id, { type: 'weaning', date: '2026-12-02', count: 2,
    animalIds: [p1.id, p2.id] });
  assert.equal(weaned.ok, true, JSON.stringify(weaned));
  assert.deepEqual([farm.animal(p1.id).batchId, farm.animal(p1.id).batchedOn], [batch.id, '2026-12-02']);
  assert.equal(total(), 4, 'Today: the two are the batch\'s now, counted once');
  assert.equal(inventoryReport(farm.doc, '2026-12-03').total, before);
  assert.deepEqual(['2026-12-01', '2026-12-03'].map((d) => inventoryReport(farm.doc, d).animals.length), [4, 2],
    'on the register until the day, then the batch\'s');
  const moves = movementReport(farm.doc, '2026-01-01', '2026-12-31');
  assert.deepEqual(moves.rows.map((r) => r.movement), ['Born'], 'weaning is no movement off the holding');
  assert.equal(farm.addBatchRecord(batch.id, { type: 'weaning', date: '2026-12-03', count: 1,
    animalIds: [p1.id] }).ok, false, 'weaned once');

  assert.equal(schemaError(farm.doc, { quick: false }), null, 'the schema knows every field written');

  assert.equal(farm.markBatchRecordInError(weaned.record.id).ok, true);
  assert.equal(farm.animal(p1.id).batchId, undefined, 'back on the register');
  assert.equal(total(), 4);
  assert.equal(inventoryReport(farm.doc, '2026-12-03').animals.length, 4);
});

test('property: litters weaned whole into batches, in any grouping, leave every total as it was', () => {
  const litterArb = fc.record({ alive: fc.integer({ min: 1, max: 20 }), dead: fc.integer({ min: 0, max: 3 }),
    off: fc.integer({ min: 0, max: 2 }), into: fc.integer({ min: 0, max: 2 }) });
  fc.assert(fc.property(fc.array(litterArb, { minLength: 1, maxLength: 5 }), (litters) => {
    const { farm, mabel, batch, total } = sows();
    const batches = [batch, farm.saveBatch({ species: 'Pigs', mark: 'AB1234', name: 'Pen 5' }).batch, null];
    const made = litters.map((l) => ({ ...l, record: farm.addRecords({ type: 'birth', date: '2026-11-10',
      bornAlive: l.alive, bornDead: l.dead, fosteredOff: Math.min(l.off, l.alive), fosteredOffDate: '2026-11-11' },
    [mabel.id], []).records[0] }));
    const before = [total(), inventoryReport(farm.doc, '2026-12-05').total];
    for (const [i, into] of batches.entries()) {
      const mine = made.filter((l) => l.into === i);
      if (!into || !mine.length) continue;
      const head = mine.reduce((n, l) => n + l.alive - Math.min(l.off, l.alive), 0);
      if (!head) continue;
      const weaned = farm.addBatchRecord(into.id, { type: 'weaning', date: '2026-12-02', count: head,
        litterIds: mine.map((l) => l.record.id) });
      assert.equal(weaned.ok, true, JSON.stringify(weaned));
    }
    assert.deepEqual([total(), inventoryReport(farm.doc, '2026-12-05').total], before);
  }), RUNS);
});
