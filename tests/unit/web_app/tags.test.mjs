import { test } from 'node:test';
import assert from 'node:assert/strict';
import { canonicalTag, findTagConflicts, normaliseTag, tagWarning,
  ukCattleCheckDigit } from '../../../resources/web/js/rules/tags.js';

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
  { id: 'a2', name: 'Old Meg', officialTag: 'UK 0713393 00012', managementTag: '12', electronicTag: '826 000123',
    status: 'sold' },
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
    [{ officialTag: 'UK 0713393 00099', managementTag: '45', electronicTag: '826 000 123' }, 2,
      'one message per clashing tag'],
    [{ officialTag: 'UK 0713393 00045' }, 0, 'the tag of an animal entered in error is free',
      [{ ...register[0], enteredInError: true }]],
  ];
  for (const [candidate, count, why, animals = register] of cases) {
    assert.equal(findTagConflicts(animals, candidate).length, count, why);
  }
});

// Published numbering examples: a herd's first calves UK 123450 600001, 700002, 100003, and the
// bull UK 284205 700016 between 600015 and 100017.
test('UK cattle check digits agree with published tag numbers', () => {
  const published = [['123450', '00001', 6], ['123450', '00002', 7], ['123450', '00003', 1],
    ['284205', '00015', 6], ['284205', '00016', 7], ['284205', '00017', 1]];
  for (const [herd, number, check] of published) assert.equal(ukCattleCheckDigit(herd, number), check,
    `${herd} ${number}`);
});

test('official and electronic tags are checked against their forms, warned of and never refused', () => {
  const cases = [
    // field, typed, species, written form, warning (a pattern) or null
    ['officialTag', 'uk123450600001', 'Cattle', 'UK 123450 600001', null],
    ['officialTag', 'UK 284205 700016', 'Cattle', 'UK 284205 700016', null],
    ['officialTag', 'UK 284205 600016', 'Cattle', 'UK 284205 600016', /check digit .* is 7/],
    ['officialTag', 'IE 12345678', 'Cattle', 'IE 12345678', /Not a UK cattle tag/],
    ['officialTag', 'uk0 123456 00001', 'Sheep', 'UK0 123456 00001', null],
    ['officialTag', 'UK012345600001', 'Goats', 'UK0 123456 00001', null],
    ['officialTag', 'UK 123456 1', 'Sheep', 'UK 123456 1', /Not a UK sheep or goat tag/],
    ['officialTag', 'UK 284205 700016', '', 'UK 284205 700016', null],
    ['officialTag', 'P 1234', 'Pigs', 'P 1234', null],
    ['electronicTag', '826012345600001', 'Sheep', '826 012345600001', null],
    ['electronicTag', '826 0123 4560 0001', 'Cattle', '826 012345600001', null],
    ['electronicTag', '82601234', 'Sheep', '82601234', /15 digits/],
    ['managementTag', ' 045 ', 'Sheep', '045', null],
  ];
  for (const [field, typed, species, written, warning] of cases) {
    assert.equal(canonicalTag(field, typed, species), written, typed);
    const said = tagWarning(field, typed, species);
    if (warning) assert.match(said || '', warning, typed); else assert.equal(said, null, typed);
    assert.equal(normaliseTag(written), normaliseTag(typed), 'the written form is the same tag');
  }
});
