// Choosing a run of animals in the register with a shift-click.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { clickSelection } from '../../../resources/web/js/rules/selection.js';

test('a click toggles one animal; a shift-click sets the run from the last one clicked', () => {
  const ids = ['a', 'b', 'c', 'd', 'e'];
  const cases = [
    ['a click adds', [], null, 'c', false, ['c']],
    ['a click takes away', ['c'], 'c', 'c', false, []],
    ['shift-click down the list', ['b'], 'b', 'e', true, ['b', 'c', 'd', 'e']],
    ['shift-click up the list', ['d'], 'd', 'a', true, ['a', 'b', 'c', 'd']],
    ['shift-click on a chosen one clears the run', ['a', 'b', 'c', 'd'], 'a', 'c', true, ['d']],
    ['shift without an anchor is a click', [], null, 'b', true, ['b']],
    ['an anchor filtered out of the list is a click', [], 'z', 'b', true, ['b']],
  ];
  for (const [what, selected, anchor, id, range, expected] of cases) {
    assert.deepEqual([...clickSelection(ids, new Set(selected), anchor, id, { range })].sort(), expected, what);
  }
});
