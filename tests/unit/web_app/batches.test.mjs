import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { medicineBookPrint } from '../../../resources/web/js/core/lists.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { documentError } from '../../../resources/web/js/rules/document_check.js';
import { batchBookEntries, batchCount } from '../../../resources/web/js/rules/batches.js';
import { registerCounts } from '../../../resources/web/js/rules/farm_counts.js';
import { inventoryReport, movementReport } from '../../../resources/web/js/rules/reports.js';

const TODAY = '2026-12-18';
const NOW = '2026-12-18T09:00:00Z';

// Lambs kept as one batch under the flock mark beside one registered ewe.
function lambFarm() {
  const farm = new Farm(createEmptyDocument(NOW), { today: TODAY, nowIso: () => NOW });
  farm.saveAnimal({ officialTag: 'UK 0123456 00001', species: 'Sheep', sex: 'female', birthDate: '2022-03-01' });
  const batch = farm.saveBatch({ species: 'Sheep', mark: 'UK 0123456' }).batch;
  const add = (fields) => {
    const result = farm.addBatchRecord(batch.id, fields);
    assert.equal(result.ok, true, JSON.stringify(result));
    return result.record;
  };
  add({ type: 'birth', date: '2026-04-01', count: 118 });
  add({ type: 'movement', direction: 'on', date: '2026-05-02', count: 4, holding: '12/345/6789' });
  add({ type: 'death', date: '2026-06-10', count: 2, cause: 'Joint ill' });
  return { farm, batch, add };
}

test('a batch\'s count follows its records; what would leave more than it holds, or lies ahead, is refused', () => {
  const { farm, batch, add } = lambFarm();
  const sale = add({ type: 'sale', date: '2026-09-01', count: 100, buyer: 'Welshpool market', holding: '54/321/0001',
    documentRef: 'ARAMS 778' });
  const cases = [['2026-03-31', 0], ['2026-04-01', 118], ['2026-05-02', 122], ['2026-06-10', 120], ['2026-09-01', 20]];
  for (const [day, count] of cases) assert.equal(batchCount(farm.doc.batchRecords, batch.id, day), count, day);
  const refused = [
    [{ type: 'sale', date: '2026-09-02', count: 21 }, /holds 20 on that day/],
    [{ type: 'death', date: '2026-09-02', count: 0 }, /whole number of 1 or more/],
    [{ type: 'sale', date: '2026-12-19', count: 1 }, /after today/],
    [{ type: 'weight', date: '2026-09-02', count: 1 }, /cannot have a record/],
  ];
  for (const [fields, message] of refused) {
    const result = farm.addBatchRecord(batch.id, fields);
    assert.equal(result.ok, false, JSON.stringify(fields));
    assert.match(result.errors.join(), message);
  }
  farm.markBatchRecordInError(sale.id);
  assert.equal(batchCount(farm.doc.batchRecords, batch.id), 120, 'a sale entered in error leaves the count');
  assert.equal(documentError(farm.doc), null);
  assert.match(documentError({ ...farm.doc, batchRecords: [{ id: 'br_x', type: 'sale', count: 1 }] }),
    /batchRecords\[0\]\.batchId is missing/);
});

test('a treated batch counts as its head in the counts, the withdrawal figure and the medicine book', () => {
  const { farm, add } = lambFarm();
  add({ type: 'treatment', date: '2026-12-10', count: 120, medicine: 'Zolvix', dose: '2.5', doseUnit: 'ml',
    meatDays: 14, milkDays: 0 });
  const counts = registerCounts(farm.doc.animals, TODAY, (id) => farm.isInWithdrawalNow(id), farm.batchesNow());
  const sheep = counts.rows.find((r) => r.species === 'Sheep');
  assert.deepEqual([sheep.total, sheep.sex.female, sheep.sex.unknown, sheep.age.under1y, sheep.withdrawal],
    [121, 1, 120, 120, 120]);
  assert.equal(counts.total.total, 121);
  assert.equal(farm.countInWithdrawalNow(), 120);
  const onHolding = inventoryReport(farm.doc, TODAY);
  assert.equal(onHolding.total, 121);
  assert.deepEqual(onHolding.lines.map((l) => [l.sex, l.band, l.count]),
    [['Female', '2 years and over', 1], ['Sex not known', '6 to 12 months', 120]]);
  const [now] = farm.batchesNow();
  assert.equal(now.withdrawal.meatClear, '2026-12-24');

  const entries = batchBookEntries(farm.doc, { from: '2026-12-01', to: '' });
  assert.equal(entries.length, 1, 'one entry for the whole batch');
  assert.equal(entries[0].animalsText, '120 Sheep, batch UK 0123456');
  assert.equal(entries[0].meatClearDate, '2026-12-24');
  assert.deepEqual(batchBookEntries(farm.doc, { from: '2026-12-11' }), []);
  const book = medicineBookPrint(farm, [], entries);
  const animals = book.columns.find((c) => c.title === 'Animals');
  assert.equal(animals.value(book.rows[0]), '120 Sheep, batch UK 0123456');
});

test('a batch sold at a market is one movement with its count, holding number and document', () => {
  const { farm, add } = lambFarm();
  add({ type: 'sale', date: '2026-09-01', count: 120, buyer: 'Welshpool market', holding: '54/321/0001',
    documentRef: 'ARAMS 778' });
  const report = movementReport(farm.doc, '2026-01-01', '2026-12-31');
  const pick = (r) => [r.date, r.movement, r.headCount, r.tags, r.holding, r.documentRef, r.party];
  assert.deepEqual(report.rows.filter((r) => r.tags === 'UK 0123456').map(pick), [
    ['2026-04-01', 'Born', 118, 'UK 0123456', '', '', ''],
    ['2026-05-02', 'Moved on', 4, 'UK 0123456', '12/345/6789', '', ''],
    ['2026-06-10', 'Died', 2, 'UK 0123456', '', '', 'Joint ill'],
    ['2026-09-01', 'Sold', 120, 'UK 0123456', '54/321/0001', 'ARAMS 778', 'Welshpool market'],
  ]);
  const sheep = report.totals.find((t) => t.species === 'Sheep');
  assert.deepEqual([sheep.birth, sheep.on, sheep.death, sheep.sale], [118, 4, 2, 120]);
  assert.equal(farm.batchesNow().length, 0, 'a batch sold out is on the holding no more');
});
