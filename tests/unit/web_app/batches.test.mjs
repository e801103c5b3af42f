import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { medicineBookPrint } from '../../../resources/web/js/core/lists.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { documentError } from '../../../resources/web/js/rules/document_check.js';
import { batchBookEntries, batchCount } from '../../../resources/web/js/rules/batches.js';
import { buildReport } from '../../../resources/web/js/core/report_tables.js';
import { contentsText, documentContents } from '../../../resources/web/js/rules/backup.js';
import { registerCounts } from '../../../resources/web/js/rules/farm_counts.js';
import { schemaError } from '../../../resources/web/js/rules/document_check.js';
import { cabinetStock } from '../../../resources/web/js/rules/cabinet.js';
import {
  inventoryReport, medicineUseReport, mortalityReport, movementReport,
} from '../../../resources/web/js/rules/reports.js';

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
    [{ type: 'sale', date: '2026-09-02', count: 21 }, /On 2 Sep 2026 the batch would hold -1/],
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

// Weaners by pen on a pig unit: every report names the batch and counts its head as the rule does.
test('the holding on a date has a row for each batch with its place; mortality counts the batches', () => {
  const farm = new Farm(createEmptyDocument(NOW), { today: TODAY, nowIso: () => NOW });
  farm.saveAnimal({ officialTag: 'UK 123456 00001', species: 'Pigs', sex: 'female', birthDate: '2024-03-01' });
  const pen = (name) => farm.saveListItem('locations', { name }, 'l').item.id;
  const [farrowing, pen4] = [pen('Farrowing house'), pen('Pen 4')];
  const batch = farm.saveBatch({ species: 'Pigs', mark: 'UK 123456', name: 'Weaners' }).batch;
  const add = (fields) => assert.equal(farm.addBatchRecord(batch.id, fields).ok, true, JSON.stringify(fields));
  add({ type: 'birth', date: '2026-11-10', count: 52, toLocationId: farrowing });
  add({ type: 'movement', direction: 'internal', date: '2026-12-01', count: 50, toLocationId: pen4 });
  add({ type: 'death', date: '2026-12-15', count: 2 });
  add({ type: 'movement', direction: 'off', date: '2026-12-17', count: 30, holding: '12/345/6789' });

  const holding = buildReport(farm, 'inventory', { date: TODAY });
  assert.equal(holding.subtitle, 'At the end of 18 Dec 2026: 21 head: 1 animal and 20 in 1 batch');
  const batches = holding.tables.find((t) => t.name === 'batches');
  assert.deepEqual(batches.columns.map((c) => c.value(batches.rows[0])),
    ['UK 123456', 'Weaners', 'Pigs', 'Pen 4', 20, '2026-11-10']);
  const early = buildReport(farm, 'inventory', { date: '2026-11-20' }).tables.find((t) => t.name === 'batches');
  assert.equal(early.columns[3].value(early.rows[0]), 'Farrowing house', 'the place moves with the move');

  const [pigs] = mortalityReport(farm.doc, '2026-01-01', '2026-12-31').rows;
  assert.deepEqual([pigs.atStart, pigs.born, pigs.died, pigs.wentOut, pigs.atEnd, pigs.femalesAtStart],
    [1, 52, 2, 30, 21, 1]);
  assert.equal(pigs.mortalityRate, 3.8);
  assert.equal(contentsText(documentContents(farm.doc)), '1 on the register; 0 records; 1 batch');
});

test('a batch treatment is a treatment: its course clears from the last day, the cabinet and the use report', () => {
  const farm = new Farm(createEmptyDocument(NOW), { today: TODAY, nowIso: () => NOW });
  const batch = farm.saveBatch({ species: 'Pigs', mark: 'UK 123456' }).batch;
  farm.addBatchRecord(batch.id, { type: 'birth', date: '2026-11-10', count: 20 });
  const bottle = farm.savePurchase({ medicineId: 'm_pen', medicine: 'Pen & Strep', batch: 'PS1', quantity: 100,
    unit: 'ml', expiry: '2027-06-01', date: '2026-11-01' }).purchase;
  const feed = farm.savePurchase({ medicineId: 'm_tylan', medicine: 'Tylan G250', batch: 'TG9', quantity: 25,
    unit: 'kg', expiry: '2027-06-01', date: '2026-11-01' }).purchase;
  const treat = (fields) => {
    const result = farm.addBatchRecord(batch.id, { type: 'treatment', date: '2026-12-01', count: 20, ...fields });
    assert.equal(result.ok, true, JSON.stringify(result));
    return result.record;
  };
  const course = treat({ medicineId: 'm_tylan', medicine: 'Tylan G250', dose: '4', doseUnit: 'kg', dosePer: 'batch',
    route: 'In feed', reason: 'Ileitis', givenBy: 'Huw', meatDays: 14, milkDays: 0, lastDoseDate: '2026-12-07',
    purchaseId: feed.id });
  treat({ medicineId: 'm_pen', medicine: 'Pen & Strep', dose: '1.5', doseUnit: 'ml', dosePer: 'head', meatDays: 23,
    milkDays: 0, purchaseId: bottle.id });
  assert.equal(course.meatClearDate, '2026-12-21', 'fourteen days from the last day of the course');
  const stock = cabinetStock(farm.doc);
  assert.deepEqual([stock.get(feed.id).remaining, stock.get(bottle.id).remaining], [21, 70]);
  const use = medicineUseReport(farm.doc, '2026-01-01', '2026-12-31');
  assert.equal(schemaError(farm.doc, { quick: false }), null, 'the schema knows every field written');
  assert.deepEqual(use.byGroup.map((l) => [l.group, l.medicine, l.animals, l.quantity]), [
    ['Batch UK 123456', 'Pen & Strep', 20, '30 ml'], ['Batch UK 123456', 'Tylan G250', 20, '4 kg']]);
});
