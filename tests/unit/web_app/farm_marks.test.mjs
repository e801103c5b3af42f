// The farm's flock and herd marks start a new animal's official tag.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { officialTagStart } from '../../../resources/web/js/rules/farm_marks.js';

test('an official tag starts with the farm\'s mark for the species, written the UK way', () => {
  const marks = { sheep: '123456', goats: 'uk0 654321', cattle: '123450', pigs: 'ab 1234' };
  const cases = [['Sheep', 'UK0 123456 '], ['ewes', 'UK0 123456 '], ['Goats', 'UK0 654321 '], ['Cattle', 'UK 123450 '],
    ['Pigs', 'AB1234 '], ['Horses', ''], ['', '']];
  for (const [species, expected] of cases) assert.equal(officialTagStart(marks, species), expected, species);
  assert.equal(officialTagStart(undefined, 'Sheep'), '');
});
