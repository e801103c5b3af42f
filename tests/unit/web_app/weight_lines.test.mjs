// The weights screen as a list (also its CSV and printed page): who is on it, and how weights and
// gains are written.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { gainText, kgText, weightColumns, weightRows } from '../../../resources/web/js/core/weight_lines.js';
import { fixtureFarm } from './fixture_farm.mjs';

const weigh = (farm, animal, date, weightKg) => farm.addRecords({ type: 'weight', date, weightKg }, [animal.id]);

function weighedFarm() {
  const fixture = fixtureFarm();
  const { farm, a } = fixture;
  weigh(farm, a.bess, '2026-09-01', 600);
  weigh(farm, a.bess, '2026-10-01', 630);
  weigh(farm, a.bess, '2026-11-01', 661);
  weigh(farm, a.dilys, '2026-10-01', 70);
  weigh(farm, a.hal, '2026-10-01', 900);  // died since: off the register
  return fixture;
}

test('the list holds the animals on the register that were weighed, of the group asked for', () => {
  const { farm, a, groups } = weighedFarm();
  const ids = (rows) => rows.map((r) => r.animal.id).sort();
  assert.deepEqual(ids(weightRows(farm)), [a.bess.id, a.dilys.id].sort());
  assert.deepEqual(ids(weightRows(farm, { groupId: groups.cows })), [a.bess.id]);
  assert.deepEqual(ids(weightRows(farm, { groupId: groups.ewes })), [a.dilys.id]);
});

test('a row carries the last weight, the gain before it and the gain over the period', () => {
  const { farm, a } = weighedFarm();
  const bess = weightRows(farm, { from: '2026-09-01', to: '2026-10-01' }).find((r) => r.animal.id === a.bess.id);
  const cell = (title) => weightColumns().find((c) => c.title === title).value(bess);
  assert.equal(cell('Weighings'), 3);
  assert.equal(cell('Last weight (kg)'), 661);
  assert.equal(cell('Weighed on'), '2026-11-01');
  assert.equal(cell('Gain since the weighing before (kg/day)'), '1.000');
  assert.equal(cell('Gain over the period (kg/day)'), '1.000');
  assert.equal(cell('Period from'), '2026-09-01');
  assert.equal(cell('Period to'), '2026-10-01');
  const dilys = weightRows(farm).find((r) => r.animal.id === a.dilys.id);
  const dilysCell = (title) => weightColumns().find((c) => c.title === title).value(dilys);
  assert.equal(dilysCell('Gain since the weighing before (kg/day)'), '', 'one weighing has no gain');
  assert.equal(dilysCell('Period from'), '');
});

test('weights are written to a tenth of a kilo, gains to a gram a day, nothing for no value', () => {
  const cases = [[kgText, 61.25, '61.3'], [kgText, 61.24, '61.2'], [kgText, 70, '70'], [kgText, 0, '0'],
    [kgText, null, ''], [kgText, undefined, ''], [gainText, 0.12345, '0.123'], [gainText, 0.1235, '0.124'],
    [gainText, 1, '1.000'], [gainText, -0.25, '-0.250'], [gainText, 0, '0.000'], [gainText, null, ''],
    [gainText, undefined, '']];
  for (const [write, value, expected] of cases) assert.equal(write(value), expected, `${write.name}(${value})`);
});

test("a row's columns show the animal's own tags and species, and an open period spans every weighing", () => {
  const { farm, a } = weighedFarm();
  const rows = weightRows(farm);
  const cells = (animal) => {
    const row = rows.find((r) => r.animal.id === animal.id);
    return Object.fromEntries(weightColumns().map((c) => [c.title, c.value(row)]));
  };
  const bess = cells(a.bess);
  assert.equal(bess['Official tag'], 'UK 100001 00001');
  assert.equal(bess['Electronic tag'], '');
  assert.equal(bess['Management tag'], '');
  assert.equal(bess.Species, 'Cattle');
  assert.equal(bess['Period from'], '2026-09-01');
  assert.equal(bess['Period to'], '2026-11-01');
  assert.equal(bess['Gain over the period (kg/day)'], '1.000');
  assert.equal(cells(a.dilys).Species, 'Sheep');
  assert.equal(cells(a.dilys)['Period to'], '');
});
