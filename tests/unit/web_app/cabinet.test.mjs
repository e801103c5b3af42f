// The medicine cabinet: stock worked out from purchases and the treatments given from them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fixtureFarm } from './fixture_farm.mjs';
import {
  batchWarnings, batchesFor, cabinetLines, expiringBatches, readPurchase,
} from '../../../resources/web/js/rules/cabinet.js';
import { medicineUseReport } from '../../../resources/web/js/rules/reports.js';
import { migrateDocument } from '../../../resources/web/js/rules/migrations.js';

function cabinetFarm() {
  const f = fixtureFarm();
  const buy = (fields) =>
    f.farm.savePurchase({ medicineId: 'm_ala', medicine: 'Alamycin LA', supplier: 'Vet Direct', unit: 'ml',
      date: '2026-11-01', price: '42.50', ...fields }).purchase;
  f.fresh = buy({ batch: 'A1', expiry: '2027-09-30', quantity: 100 });
  f.old = buy({ batch: 'A0', expiry: '2027-01-10', quantity: 50 });
  f.give = (fields, ids) =>
    f.farm.addRecords({ type: 'treatment', medicine: 'Alamycin LA', medicineId: 'm_ala', doseUnit: 'ml', meatDays: 28,
      milkDays: 7, ...fields }, ids);
  return f;
}

const stockOf = (doc, purchase, today = '2027-01-15') =>
  cabinetLines(doc, today).find((l) => l.purchase.id === purchase.id);

test('stock goes down with the treatments given from a batch, and only with those', () => {
  const { farm, doc, a, fresh, old, give } = cabinetFarm();
  give({ date: '2026-12-01', purchaseId: fresh.id, batch: 'A1', dose: '10' }, [a.bess.id, a.blod.id, a.hal.id]);
  give({ date: '2026-12-02', purchaseId: fresh.id, batch: 'A1', dose: '2.5', doseCount: 3 }, [a.dilys.id]);
  give({ date: '2026-12-03', purchaseId: fresh.id, batch: 'A1', dose: '1', doseUnit: 'ml/kg' }, [a.eira.id]);
  give({ date: '2026-12-03', batch: 'A1', dose: '30' }, [a.ffion.id]);
  const wrong = give({ date: '2026-12-04', purchaseId: fresh.id, batch: 'A1', dose: '40' }, [a.bess.id]).records[0];
  farm.deleteRecord(wrong.id);
  const line = stockOf(doc, fresh);
  assert.deepEqual([line.used, line.remaining, line.treated, line.uncounted], [37.5, 62.5, 5, 1],
    'a dose in another unit is named, not guessed; free text and deleted treatments take nothing');
  const dose = farm.recordsOf(a.dilys.id).find((r) => r.purchaseId === fresh.id);
  farm.updateRecord(dose.id, { dose: '5' });
  assert.equal(stockOf(doc, fresh).remaining, 55, 'a corrected dose corrects the stock');
  assert.equal(stockOf(doc, old).remaining, 50);
  farm.markPurchaseInError(old.id);
  assert.equal(stockOf(doc, old), undefined, 'a purchase entered in error leaves the cabinet');
  assert.equal(doc.purchases.length, 2, 'and stays in the document');
});

test('an expired batch, or more than is left, is named before recording', () => {
  const { doc, a, fresh, old, give } = cabinetFarm();
  give({ date: '2026-12-01', purchaseId: old.id, batch: 'A0', dose: '20' }, [a.bess.id, a.blod.id]);
  const cases = [
    [{ purchaseId: old.id, date: '2027-01-09', dose: '5', doseUnit: 'ml' }, 2, []],
    [{ purchaseId: old.id, date: '2027-01-11', dose: '5', doseUnit: 'ml' }, 1, [/expired on 10 Jan 2027/]],
    [{ purchaseId: old.id, date: '2027-01-09', dose: '6', doseUnit: 'ml' }, 2,
      [/holds 10 ml; this takes 12 ml, 2 ml more/]],
    [{ purchaseId: old.id, date: '2027-01-12', dose: '20', doseUnit: 'ml' }, 1, [/expired/, /10 ml more/]],
    [{ purchaseId: fresh.id, date: '2027-01-12', dose: '1', doseUnit: 'ml/kg' }, 200, []],
    [{ date: '2027-01-12', batch: 'A0', dose: '900' }, 1, []],
  ];
  for (const [fields, count, expected] of cases) {
    const warnings = batchWarnings(doc, fields, count);
    assert.equal(warnings.length, expected.length, JSON.stringify(fields) + warnings.join(' | '));
    expected.forEach((pattern, i) => assert.match(warnings[i], pattern));
  }
  const given = doc.records.find((r) => r.purchaseId === old.id);
  assert.deepEqual(batchWarnings(doc, { ...given, dose: '25' }, 1, { editing: given.id }), [],
    'an edit counts the stock without the record it changes');
});

test('what expires soon, for the day\'s list of things to do', () => {
  const { farm, doc, a, fresh, old, give } = cabinetFarm();
  const empty = farm.savePurchase({ medicineId: 'm_ala', medicine: 'Alamycin LA', batch: 'A9', expiry: '2027-01-20',
    quantity: 10, unit: 'ml', date: '2026-10-01' }).purchase;
  give({ date: '2026-12-01', purchaseId: empty.id, batch: 'A9', dose: '10' }, [a.bess.id]);
  const soon = expiringBatches(doc, '2027-01-15');
  assert.deepEqual(soon.map((b) => [b.batch, b.expired, b.daysLeft, b.remaining]), [['A0', true, -5, 50]],
    'the expired bottle with stock; the used-up one and the one good until September are left out');
  assert.deepEqual(expiringBatches(doc, '2027-01-01').map((b) => [b.batch, b.daysLeft]), [['A0', 9]]);
  assert.deepEqual(expiringBatches(doc, '2027-09-01', { withinDays: 30 }).map((b) => b.batch), ['A0', 'A1']);
  assert.deepEqual(cabinetLines(doc, '2027-01-15').map((l) => [l.purchase.batch, l.state]),
    [['A0', 'expired'], ['A9', 'used up'], ['A1', 'in stock']]);
  assert.deepEqual(batchesFor(doc, 'm_ala').map((l) => l.purchase.id), [old.id, fresh.id],
    'the one to use first first');
  assert.deepEqual(batchesFor(doc, 'm_ala', { keep: empty.id }).map((l) => l.purchase.batch), ['A0', 'A9', 'A1']);
});

test('a purchase needs what the pack says', () => {
  const good = { medicine: 'Alamycin LA', batch: 'A1', expiry: '2027-09-30', date: '2026-11-01', quantity: '100',
    unit: 'ml', price: '42.50' };
  assert.deepEqual(readPurchase(good).errors, []);
  assert.equal(readPurchase(good).fields.quantity, 100);
  const cases = [['batch', ''], ['expiry', '30/09/2027'], ['quantity', '0'], ['quantity', 'lots'], ['unit', ' '],
    ['price', 'cheap'], ['medicine', '']];
  for (const [key, value] of cases) assert.equal(readPurchase({ ...good, [key]: value }).errors.length, 1,
    `${key}: ${value}`);
});

test('medicine use names the cabinet batch with its expiry and supplier', () => {
  const { doc, a, fresh, give } = cabinetFarm();
  give({ date: '2027-01-02', purchaseId: fresh.id, batch: 'A1', dose: '10' }, [a.bess.id, a.blod.id]);
  give({ date: '2027-01-03', batch: 'a1 ', dose: '10' }, [a.hal.id]);
  const lines = medicineUseReport(doc, '2027-01-01', '2027-01-31').byBatch;
  assert.deepEqual(lines.map((l) => [l.batch, l.expiry, l.supplier, l.animals, l.quantity]), [
    ['A1', '2027-09-30', 'Vet Direct', 2, '20 ml'], ['a1 ', '', '', 1, '10 ml'],
  ]);
});

test('a document without a cabinet is read as one with an empty cabinet', () => {
  const { doc } = cabinetFarm();
  const older = JSON.parse(JSON.stringify(doc));
  delete older.purchases;
  const read = migrateDocument(older);
  assert.equal(read.ok, true, read.error);
  assert.deepEqual(read.doc.purchases, []);
  const broken = { ...JSON.parse(JSON.stringify(doc)), purchases: [{ batch: 'no id' }] };
  assert.equal(migrateDocument(broken).ok, false, 'purchases without ids are refused like any other list');
});

test('a treatment of an animal entered in error takes nothing from the cabinet', () => {
  const { farm, doc, a, fresh, give } = cabinetFarm();
  give({ date: '2026-12-01', purchaseId: fresh.id, batch: 'A1', dose: '10' }, [a.bess.id, a.blod.id]);
  assert.deepEqual([stockOf(doc, fresh).remaining, stockOf(doc, fresh).treated], [80, 2]);
  assert.ok(farm.markEnteredInError(a.blod.id, true).ok);
  assert.deepEqual([stockOf(doc, fresh).remaining, stockOf(doc, fresh).treated], [90, 1],
    'left out like every other count');
  assert.equal(batchesFor(doc, 'm_ala').find((l) => l.purchase.id === fresh.id).remaining, 90);
  assert.ok(farm.markEnteredInError(a.blod.id, false).ok);
  assert.equal(stockOf(doc, fresh).remaining, 80, 'put back, it counts again');
});
