// One life per animal: presence on a day worked out from the register entry and the records, the
// same for Today, the register and every report; what the records cannot say stays unknown.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc, { RUNS } from './fast_check.mjs';
import { SPAN, TODAY, buildFarm, day, farmModel, modelPresence } from './random_farm.mjs';
import { inventoryReport, movementReport, mortalityReport } from '../../../resources/web/js/rules/reports.js';
import { registerCounts } from '../../../resources/web/js/rules/farm_counts.js';
import { isOnRegister, withDefaults } from '../../../resources/web/js/rules/schema.js';
import { lifeOf, presentOn } from '../../../resources/web/js/rules/life.js';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';

const countWhere = (models, n, value) => models.filter((m) => modelPresence(m, n) === value).length;

test('property: the count on a day is the animals whose life covers it; the unplaced are listed', () => {
  fc.assert(fc.property(farmModel, fc.integer({ min: -5, max: SPAN }), (models, n) => {
    const { farm } = buildFarm(models);
    const report = inventoryReport(farm.doc, day(n));
    assert.equal(report.total, countWhere(models, n, true));
    assert.equal(report.unplaced.length, countWhere(models, n, null));
  }), RUNS);
});

test('property: Today, the register and the report on today agree, and so does a fresh start', () => {
  fc.assert(fc.property(farmModel, (models) => {
    const { farm } = buildFarm(models);
    const here = countWhere(models, SPAN, true);
    assert.equal(farm.doc.animals.filter(isOnRegister).length, here, 'on the register now');
    assert.equal(registerCounts(farm.doc.animals, TODAY).total.total, here, 'the Today counts');
    assert.equal(inventoryReport(farm.doc, TODAY).total, here, 'the report on today');
    const reread = withDefaults(structuredClone(farm.doc));
    assert.deepEqual(reread.animals.map((a) => a.status), farm.doc.animals.map((a) => a.status),
      'the status rebuilt at start is the one the records gave');
  }), RUNS);
});

test('property: over a period, what came and went takes the count at the start to the count at the end', () => {
  const period = fc.tuple(fc.integer({ min: 0, max: SPAN }), fc.integer({ min: 0, max: SPAN }))
    .map(([a, b]) => (a <= b ? [a, b] : [b, a]));
  fc.assert(fc.property(farmModel, period, (models, [from, to]) => {
    const { farm } = buildFarm(models);
    const report = mortalityReport(farm.doc, day(from), day(to));
    const unplacedAtEnd = report.unplaced.filter((a) => presentOn(lifeOf(a, farm.recordsOf(a.id)), day(to))).length;
    const sum = (key) => report.rows.reduce((n, r) => n + r[key], 0);
    for (const r of report.rows) {
      assert.equal(r.atStart + r.born + r.cameIn - r.died - r.culled - r.wentOut, r.atEnd, r.species);
    }
    assert.equal(sum('atStart'), inventoryReport(farm.doc, day(from - 1)).total);
    assert.equal(sum('atEnd') + unplacedAtEnd, inventoryReport(farm.doc, day(to)).total);
    const moves = movementReport(farm.doc, day(from), day(to));
    const head = (kinds) => moves.totals.reduce((n, t) => n + kinds.reduce((k, kind) => k + t[kind], 0), 0);
    if (report.unplaced.length) return;
    assert.equal(head(['birth', 'bought', 'on']), sum('born') + sum('cameIn'), 'every arrival is in the movements');
    assert.equal(head(['off', 'sale', 'death', 'cull']), sum('died') + sum('culled') + sum('wentOut'));
  }), RUNS);
});

function farmWith(fields, records = []) {
  const farm = new Farm(createEmptyDocument(''), { today: '2027-01-10', nowIso: () => '2027-01-10T09:00:00Z' });
  const animal = farm.saveAnimal({ species: 'Pigs', managementTag: 'P1', ...fields }).animal;
  for (const r of records) farm.addRecords(r, [animal.id]);
  return { farm, animal };
}

test('the seen cases: bought pigs with no arrival date, a pig dead before it was typed in, a move off', () => {
  const { farm, animal } = farmWith({ origin: 'bought' });
  assert.equal(presentOn(farm.lifeOf(animal.id), '2026-12-01'), null, 'not known on 1 December');
  assert.equal(presentOn(farm.lifeOf(animal.id), '2027-01-10'), true, 'here the day it was entered');
  const december = inventoryReport(farm.doc, '2026-12-01');
  assert.deepEqual([december.total, december.unplaced.length], [0, 1]);
  assert.deepEqual(movementReport(farm.doc, '2027-01-01', '2027-01-31').rows, [], 'no purchase is invented');
  assert.equal(movementReport(farm.doc, '2027-01-01', '2027-01-31').unplaced.length, 1);

  const dead = farmWith({ origin: 'bought' }, [{ type: 'death', kind: 'died', date: '2027-01-09' }]);
  assert.equal(inventoryReport(dead.farm.doc, '2027-01-10').unplaced.length, 0, 'known gone after its death');
  assert.equal(inventoryReport(dead.farm.doc, '2027-01-08').unplaced.length, 1);

  const moved = farmWith({ origin: 'born', birthDate: '2026-05-01' },
    [{ type: 'movement', direction: 'off', holding: '12/345/6789', date: '2027-01-05' }]);
  assert.deepEqual([moved.animal.status, moved.animal.statusDate, moved.animal.statusReason],
    ['off', '2027-01-05', 'Moved off to 12/345/6789']);
  assert.equal(isOnRegister(moved.animal), false, 'off the register like a sale');
  const back = moved.farm.recordsOf(moved.animal.id)[0];
  moved.farm.deleteRecord(back.id);
  assert.equal(moved.animal.status, 'active', 'the move off entered in error brings it back');
});

test('a departure on the register with no date and no record is kept, its days not guessed', () => {
  const doc = createEmptyDocument('');
  doc.animals.push({ id: 'a_1', species: 'Cattle', status: 'sold', statusDate: null, birthDate: '2020-01-01',
    createdAt: '2024-01-01T00:00:00Z' });
  withDefaults(doc);
  assert.equal(doc.animals[0].status, 'sold');
  assert.equal(inventoryReport(doc, '2019-06-01').total, 0, 'not yet born');
  for (const on of ['2023-06-01', '2025-06-01']) {
    assert.deepEqual([inventoryReport(doc, on).total, inventoryReport(doc, on).unplaced.length], [0, 1], on);
  }
});
