// Tags pasted as a list, and a tag field that was given a list.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { checkNewTags, holdsSeveralTags, parsePastedTags } from '../../../resources/web/js/rules/tag_list.js';

test('a pasted column of tags is read one per line, numbers run onto one line split apart', () => {
  const cases = [
    ['826012345600013\r\n826012345600014\n\n826012345600015\n',
      ['826012345600013', '826012345600014', '826012345600015']],
    ['826012345600013 826012345600014 826012345600015', ['826012345600013', '826012345600014', '826012345600015']],
    ['UK0 123456 00001\nUK0 123456 00002', ['UK0 123456 00001', 'UK0 123456 00002']],
    ['826 012345600001', ['826 012345600001']],
    ['  \n', []],
  ];
  for (const [text, expected] of cases) assert.deepEqual(parsePastedTags(text), expected, JSON.stringify(text));
});

test('a tag field holds one tag: several numbers, however pasted, are seen', () => {
  const cases = [
    ['electronicTag', '826012345600013 826012345600014 826012345600015', true],
    ['electronicTag', '826012345600013826012345600014', true],
    ['electronicTag', '826 012345600013', false],
    ['electronicTag', '826012345600013', false],
    ['officialTag', 'UK0 123456 00001', false],
    ['officialTag', 'UK012345600001UK012345600002', true],
    ['officialTag', 'UK0 123456 00001, UK0 123456 00002', true],
    ['managementTag', 'Y12', false],
  ];
  for (const [field, text, expected] of cases) assert.equal(holdsSeveralTags(field, text), expected,
    `${field} ${text}`);
});

test('new tags are checked against the register and against each other before anything is added', () => {
  const register = [{ id: 'a1', name: 'Heather', electronicTag: '826 012345600013', status: 'sold' }];
  const checked = checkNewTags(register, 'electronicTag',
    ['826012345600013', '826012345600014', '826 0123 4560 0014', '1234'], 'Sheep');
  assert.deepEqual(checked.map((c) => c.canonical),
    ['826 012345600013', '826 012345600014', '826 012345600014', '1234']);
  assert.match(checked[0].problems[0], /already the electronic tag of Heather.*sold/);
  assert.deepEqual(checked[1].problems, []);
  assert.equal(checked[2].duplicateOf, 1);
  assert.match(checked[2].problems[0], /twice \(line 2 and line 3\)/);
  assert.match(checked[3].warning, /15 digits/);
});
