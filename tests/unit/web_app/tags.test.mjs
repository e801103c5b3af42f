import { test } from 'node:test';
import assert from 'node:assert/strict';
import { normaliseTag, findTagConflicts } from '../../../resources/web/js/rules/tags.js';

test('tags written differently normalise to one form', () => {
  const cases = [
    ['UK 0713393 00045', 'UK071339300045'],
    ['UK071339300045', 'UK071339300045'],
    ['uk-0713393-00045', 'UK071339300045'],
    ['  UK 0713393.00045 ', 'UK071339300045'],
    ['ＵＫ０７', 'UK07'], // full-width characters typed through some keyboards
    ['826 0 12345678901', '826012345678901'],
    ['', ''],
    [' - ', ''],
    [undefined, ''],
  ];
  for (const [raw, expected] of cases) assert.equal(normaliseTag(raw), expected, JSON.stringify(raw));
});

const register = [
  { id: 'a1', name: 'Bess', officialTag: 'UK 0713393 00045', managementTag: '45', status: 'active' },
  { id: 'a2', name: 'Old Meg', officialTag: 'UK 0713393 00012', managementTag: '12', electronicTag: '826 000123', status: 'sold' },
];

test('a tag already in the register is refused with a message naming the holder', () => {
  const [message, ...rest] = findTagConflicts(register, { officialTag: 'uk071339300045' });
  assert.equal(rest.length, 0);
  assert.match(message, /official tag "uk071339300045" is already the official tag of Bess \(UK 0713393 00045\)/);
});

test('which clashes count', () => {
  const cases = [
    // official and electronic identities are never reused, departed animals included, across both kinds
    [{ officialTag: 'UK0713393 00012' }, 1, 'official tag of a sold animal'],
    [{ electronicTag: 'UK 0713393 00045' }, 1, 'electronic tag equal to an official one'],
    [{ officialTag: '826000123' }, 1, 'official tag equal to an electronic one'],
    // management numbers are the farm's own and come free when an animal leaves
    [{ managementTag: '12' }, 0, 'management tag of a sold animal'],
    [{ managementTag: ' 4 5' }, 1, 'management tag of an active animal'],
    [{ managementTag: '45', status: 'dead' }, 0, 'a departed animal keeps its old management tag'],
    [{ officialTag: '45' }, 0, 'official tag equal to a management tag'],
    [{ id: 'a1', officialTag: 'UK071339300045', managementTag: '45' }, 0, 'an animal keeps its own tags when edited'],
    [{ officialTag: 'UK 0713393 00099', managementTag: '45', electronicTag: '826 000 123' }, 2, 'one message per clashing tag'],
  ];
  for (const [candidate, count, why] of cases) {
    assert.equal(findTagConflicts(register, candidate).length, count, why);
  }
});
