import { test } from 'node:test';
import { defaultYoungGroup } from '../../../resources/web/js/rules/young_stock.js';
import assert from 'node:assert/strict';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { birthHistory, litterOf } from '../../../resources/web/js/rules/births.js';
import { weighingsOf } from '../../../resources/web/js/core/farm_due.js';
import { birthColumns, birthRows } from '../../../resources/web/js/core/birth_lines.js';
import { toCsv } from '../../../resources/web/js/rules/csv.js';
import { correctWeight } from '../../../resources/web/js/core/corrections.js';

function farmWithEwes() {
  const farm = new Farm(createEmptyDocument('2026-01-01T00:00:00Z'),
    { today: '2026-03-10', nowIso: () => '2026-03-10T09:00:00Z' });
  const dam = farm.saveAnimal({ officialTag: 'UK 0713393 00011', name: 'Heather', species: 'Sheep',
    sex: 'female' }).animal;
  const other = farm.saveAnimal({ officialTag: 'UK 0713393 00012', name: 'Clover', species: 'Sheep',
    sex: 'female' }).animal;
  return { farm, dam, other };
}

// Records a birth as the form does: the young get their ids first, the record keeps the litter.
function recordBirth(farm, dam, young, fields = {}) {
  const { young: withIds, litter, problems } = litterOf(young, dam.id);
  assert.deepEqual(problems, []);
  return farm.addRecords({ type: 'birth', date: '2026-03-08', notes: '', sireText: 'Tup 7', litter, ...fields },
    [dam.id], withIds);
}

test('triplets in one entry: one record on the dam, three young pointing at it, one stillborn dead from birth', () => {
  const { farm, dam, other } = farmWithEwes();
  const result = recordBirth(farm, dam, [
    { sex: 'female', managementTag: '101', birthWeightKg: '4.2' },
    { sex: 'male', managementTag: '102', birthWeightKg: '3.8', fosterDamId: other.id },
    { sex: 'male', stillborn: true, birthWeightKg: '' },
  ], { ease: '3', assistance: 'keeper' });
  assert.equal(result.ok, true);
  const [record] = result.records;
  assert.deepEqual(record.offspringIds, result.offspring.map((a) => a.id));
  assert.deepEqual(record.litter.map((y) => y.animalId), record.offspringIds, 'the litter names the young it added');
  assert.deepEqual(result.offspring.map((a) => [a.damId, a.birthDate, a.status]),
    [[dam.id, '2026-03-08', 'active'], [dam.id, '2026-03-08', 'active'], [dam.id, '2026-03-08', 'dead']]);
  assert.deepEqual(record.litter.map((y) => [y.birthWeightKg, y.stillborn, y.fosterDamId]),
    [[4.2, false, null], [3.8, false, other.id], [null, true, null]]);
  assert.deepEqual(weighingsOf(farm, result.offspring[0].id).map((w) => [w.date, w.kg]), [['2026-03-08', 4.2]],
    'the birth weight is the first weighing');

  const history = birthHistory(farm.recordsOf(dam.id), (id) => farm.animal(id));
  assert.deepEqual(history.totals, { births: 1, born: 3, stillborn: 1, alive: 2, fostered: 1, assisted: 1 });
  assert.equal(history.births[0].meanWeight, 4);

  const csv = toCsv(birthColumns(farm), birthRows(farm)).split('\r\n');
  assert.equal(csv.length, 5, 'a head line, one line per young, and the closing line end');
  // The tags as typed, in their one written form.
  assert.equal(csv[2],
    '2026-03-08,Heather (UK0 713393 00011),Sheep,3,Hard assistance,Farmer or stockperson,2,102,Male,3.8,no,' +
    'Clover (UK0 713393 00012)');
});

// Births recorded before litters were kept have no litter: their young are read from the register.
test('a dam\'s history over several births, newest first, deleted births left out, older births read too', () => {
  const { farm, dam } = farmWithEwes();
  recordBirth(farm, dam, [{ sex: 'female' }], { date: '2024-03-01', ease: '1' });
  farm.addRecords({ type: 'birth', date: '2025-03-01', notes: '' }, [dam.id],
    [{ sex: 'male', stillborn: true }, { sex: 'female' }]);
  const mistake = recordBirth(farm, dam, [{ sex: 'male' }], { date: '2026-03-01' });
  farm.deleteRecord(mistake.records[0].id);
  const history = birthHistory(farm.recordsOf(dam.id), (id) => farm.animal(id));
  assert.deepEqual(history.births.map((b) => [b.date, b.born, b.stillborn]),
    [['2025-03-01', 2, 1], ['2024-03-01', 1, 0]]);
  assert.deepEqual(history.totals, { births: 2, born: 3, stillborn: 1, alive: 2, fostered: 0, assisted: 0 });
});

test('what a litter refuses', () => {
  const cases = [
    [[{ birthWeightKg: '-2' }], 'The birth weight of young 1 is not a weight in kg.'],
    [[{}, { birthWeightKg: 'heavy' }], 'The birth weight of young 2 is not a weight in kg.'],
    [[{ fosterDamId: 'a_dam' }], 'Young 1 cannot be fostered onto its own dam.'],
    [[{ fosterDamId: 'a_other', stillborn: true }], 'Young 1 is stillborn, so it cannot be fostered.'],
  ];
  for (const [young, problem] of cases) assert.deepEqual(litterOf(young, 'a_dam').problems, [problem]);
});

test('correcting a weight adds the correction and keeps the old record, marked replaced', () => {
  const { farm, dam } = farmWithEwes();
  farm.addRecords({ type: 'weight', date: '2026-02-01', notes: '', weightKg: 60 }, [dam.id]);
  const [typo] = farm.addRecords({ type: 'weight', date: '2026-03-01', notes: 'at scanning', weightKg: 700 },
    [dam.id]).records;
  const result = correctWeight(farm, typo, { date: '2026-03-01', weightKg: 70, notes: 'at scanning' });
  assert.equal(result.ok, true);
  assert.deepEqual(weighingsOf(farm, dam.id).map((w) => [w.date, w.kg]), [['2026-02-01', 60], ['2026-03-01', 70]]);
  const old = farm.recordsById.get(typo.id);
  assert.deepEqual([old.weightKg, old.supersededBy, old.deleted], [700, result.record.id, true]);
  assert.deepEqual(farm.recordsOf(dam.id).map((r) => r.weightKg), [70, 60], 'the lists show the correction only');
});

test('the young-stock group offered follows the year of the birth', () => {
  const groups = [{ id: 'g1', name: 'Ewes' }, { id: 'g2', name: 'Lambs 2026' }, { id: 'g3', name: 'Lambs 2027' },
    { id: 'g4', name: 'Calves' }];
  const cases = [['2027', 'g3'], ['2026', 'g2'], ['2028', '']];
  for (const [year, group] of cases) assert.equal(defaultYoungGroup(groups, { groupId: 'g1' }, year), group, year);
  assert.equal(defaultYoungGroup(groups.filter((g) => g.id === 'g4' || g.id === 'g1'), null, '2027'), 'g4',
    'groups with no year in their name are offered as before');
});
