import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { documentError } from '../../../resources/web/js/rules/document_check.js';
import { NOT_FOR_MILK, notClearOnLeaving, withdrawalWarning } from '../../../resources/web/js/rules/withdrawal.js';
import { recordSummary } from '../../../resources/web/js/rules/records.js';
import { movementReport } from '../../../resources/web/js/rules/reports.js';

// Two cows sold in one sale to the mart; one is still in withdrawal and was recorded anyway.
function saleInWithdrawal() {
  const farm = new Farm(createEmptyDocument(''), { today: '2027-01-10', nowIso: () => '2027-01-10T09:00:00Z' });
  const add = (officialTag) => farm.saveAnimal({ officialTag, species: 'Cattle', sex: 'female' }).animal;
  const [nell, bess] = [add('UK 100001 00001'), add('UK 100001 00002')];
  farm.addRecords({ type: 'treatment', date: '2027-01-05', medicine: 'Wormer', meatDays: 28, notForMilk: true },
    [nell.id]);
  const sale = { type: 'sale', date: '2027-01-10', buyer: 'Mart', forSlaughter: true };
  const kept = new Map();
  for (const a of [nell, bess]) {
    const warning = withdrawalWarning(sale, farm.withdrawalOn(a.id, sale.date));
    if (warning) kept.set(a.id, notClearOnLeaving(warning));
  }
  farm.addRecords(sale, [nell.id, bess.id], [], (id) => (kept.has(id) ? { notClearOnLeaving: kept.get(id) } : {}));
  const saleOf = (a) => farm.recordsOf(a.id).find((r) => r.type === 'sale');
  return { farm, nell, bess, saleOf };
}

test('a sale recorded in withdrawal keeps what was not clear and until when', () => {
  const { farm, nell, bess, saleOf } = saleInWithdrawal();
  assert.deepEqual(saleOf(nell).notClearOnLeaving, { meat: '2027-02-02', milk: NOT_FOR_MILK });
  assert.equal(saleOf(bess).notClearOnLeaving, undefined, 'a cow that left clear keeps nothing');
  assert.match(recordSummary(saleOf(nell)),
    /for slaughter · not clear when it left: meat clear from 2 Feb 2027, milk held until the vet says it is clear/);
  assert.doesNotMatch(recordSummary(saleOf(bess)), /not clear/);
  assert.equal(documentError(farm.doc), null);
});

test('the holding register\'s movements name the animal that left in withdrawal', () => {
  const { farm } = saleInWithdrawal();
  const [row] = movementReport(farm.doc, '2027-01-01', '2027-01-31').rows.filter((r) => r.kind === 'sale');
  assert.equal(row.headCount, 2);
  assert.deepEqual(row.notClear, ['UK 100001 00001: not clear when it left: meat clear from 2 Feb 2027, ' +
    'milk held until the vet says it is clear']);
});
