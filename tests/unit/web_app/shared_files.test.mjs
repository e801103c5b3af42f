// The shared folder's files other than the log are outside input: what another computer left is
// taken only when it is whole and of its form.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { computerText, farmProblem, readComputer, readState, stateName, stateNumber }
  from '../../../resources/web/js/rules/shared_files.js';
import { newMergeState, stateJson } from '../../../resources/web/js/rules/merge_state.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';

test('a computer\'s file gives its name and what it had taken, or nothing', () => {
  assert.deepEqual(readComputer(computerText('Office', { c_kitchen00001: 4 })),
    { name: 'Office', taken: { c_kitchen00001: 4 } });
  const cases = [['', null], ['{"v":2,"name":"Office"}', null], ['{"v":1}', null], ['[1]', null],
    ['{"v":1,"name":"  Barn  ","taken":{"../x":3,"c_kitchen00001":"4","c_office000001":2}}',
      { name: 'Barn', taken: { c_office000001: 2 } }],
    [`{"v":1,"name":"${'x'.repeat(200)}","taken":[1]}`, { name: 'x'.repeat(60), taken: {} }]];
  for (const [text, expected] of cases) assert.deepEqual(readComputer(text), expected, text.slice(0, 40));
});

test('a state is taken only whole, with a farm a back-up could hold', () => {
  const good = JSON.stringify(stateJson(newMergeState(createEmptyDocument('2027-01-01T08:00:00Z'))));
  assert.ok(readState(good));
  assert.equal(readState(good.slice(0, -10)), null, 'cut short');
  const noFarm = JSON.parse(good);
  noFarm.base.animals = 'none';
  assert.equal(readState(JSON.stringify(noFarm)), null);
  assert.equal(farmProblem(noFarm.base) !== null, true);
  assert.deepEqual([stateName(1000), stateNumber('state-00001000.json'), stateNumber('state-1.json')],
    ['state-00001000.json', 1000, null]);
});
