// A weigh head's or stick reader's list read by tag: the forms it comes in, and each line matched
// to its own animal whatever the order, with the lines that match none, two, or an animal again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  lineProblem, matchWeighList, parseWeighList, selectByTags,
} from '../../../resources/web/js/rules/weigh_list.js';
import fc, { RUNS } from './fast_check.mjs';

const lambs = [
  { id: 'a1', electronicTag: '826 012345600001', managementTag: '101', species: 'Sheep', status: 'active' },
  { id: 'a2', electronicTag: '826 012345600002', managementTag: '102', species: 'Sheep', status: 'active' },
  { id: 'a3', electronicTag: '826 012345600003', officialTag: 'UK0 712345 00003', species: 'Sheep', status: 'active' },
];

// Each form gives lamb 2 then lamb 1 with their weights (and the day, where the form has one).
const FORMS = {
  'tab, no heading': '826012345600002\t31.5\n826012345600001\t28',
  'tab with EID and kg headings': 'EID\tkg\r\n826012345600002\t31.5\r\n826012345600001\t28\r\n',
  'comma CSV with a heading and quoted decimal commas': 'EID,VID,Weight,Date,Time\n' +
    '826012345600002,102,"31,5",04/01/2027,10:21:05\n826012345600001,101,"28,0",04/01/2027,10:21:40',
  'semicolon CSV, decimal commas': 'Date;Time;EID;Weight (kg)\n' +
    '04/01/2027;10:21;826 012345600002;31,5\n04/01/2027;10:22;826 012345600001;28',
  'semicolon, no heading, date and time':
    '826 012345600002;31,5;04/01/2027;10:21\n826 012345600001;28;04/01/2027;10:22',
  'VID only with heading': 'VID\tWeight\n102\t31.5\n101\t28 kg',
  'spaces, EID in its written form': '826 012345600002 31.5\n826 012345600001 28.0',
  'spaces and decimal commas': '826 012345600002 31,5\n826 012345600001 28',
  'comma, management numbers, no heading': '102,31.5\n101,28',
  'byte-order mark and blank lines': '\uFEFFEID;kg\n\n826012345600002;31,5\n\n826012345600001;28\n',
};

test('every list form gives each line its own animal, weight and day', () => {
  for (const [form, text] of Object.entries(FORMS)) {
    const { lines, bareWeights } = matchWeighList(text, lambs);
    assert.equal(bareWeights, null, form);
    assert.deepEqual(lines.map((l) => [l.animal && l.animal.id, l.kg, l.status]),
      [['a2', 31.5, 'matched'], ['a1', 28, 'matched']], form);
    if (/date/i.test(form) || /Date/.test(text)) assert.equal(lines[0].date, '04/01/2027', form);
  }
});

test('a line for no animal, a tag on two animals and an animal twice are each shown, not weighed', () => {
  const twins = [...lambs, { id: 'a4', managementTag: '101', species: 'Sheep', status: 'active' }];
  const text = 'EID\tkg\n826012345600003\t30\n826099999999999\t29\n101\t27\nUK0712345 00003\t30.5\n' +
    '826012345600002\n';
  const { lines } = matchWeighList(text, twins);
  assert.deepEqual(lines.map((l) => l.status), ['matched', 'unknown', 'twice', 'repeat', 'matched']);
  assert.deepEqual(lines.map(lineProblem), [null, 'No animal on the register has the tag "826099999999999".',
    '"101" is the tag of more than one animal.', 'The same animal as line 2.', 'No weight on this line.']);
});

test('a list of weights with no tags is kept apart, to be set beside a list in the order shown', () => {
  for (const text of ['412 398,5 405', '412\n398.5\n405\n', '412;398,5;405']) {
    assert.deepEqual(matchWeighList(text, lambs).bareWeights, [412, 398.5, 405], text);
  }
  assert.equal(matchWeighList('826012345600001\t28', lambs).bareWeights, null);
  // "101,28" alone could be 101.28 kg: the register's tags decide.
  assert.deepEqual(matchWeighList('101,28\n102,31\n', lambs).lines.map((l) => [l.animal.id, l.kg]),
    [['a1', 28], ['a2', 31]]);
  assert.deepEqual(matchWeighList('412,5\n398,5\n', lambs).bareWeights, [412.5, 398.5]);
});

test('an animal that has left or was entered in error matches no line', () => {
  const gone = [{ ...lambs[0], status: 'sold' }, { ...lambs[1], enteredInError: true }];
  const { lines } = matchWeighList('826012345600001\t28\n826012345600002\t30', gone);
  assert.deepEqual(lines.map((l) => l.status), ['unknown', 'unknown']);
});

test('the 300 lambs of a crate, in crossing order, each get their own weight', () => {
  const flock = Array.from({ length: 300 }, (_, i) => ({ id: `a${i}`, species: 'Sheep', status: 'active',
    electronicTag: `826 0123456${String(i).padStart(5, '0')}` }));
  const crossing = flock.map((a, i) => ({ a, kg: 20 + (i % 37) / 2 })).sort((x, y) => (x.kg - y.kg) || 0).reverse();
  const text = crossing.map(({ a, kg }) => `${a.electronicTag.replace(' ', '')}\t${kg}`).join('\n');
  const { lines } = matchWeighList(text, flock);
  assert.deepEqual(lines.map((l) => [l.animal.id, l.kg]), crossing.map(({ a, kg }) => [a.id, kg]));
  assert.equal(parseWeighList(text).delimiter, '\t');
});

test('a stick reader\'s list selects the animals it names, with the tags not found', () => {
  const read = 'EID,Date,Time\n826012345600003,04/01/2027,10:21\n826012345600099,04/01/2027,10:22\n' +
    '826 012345600003,04/01/2027,10:23\n';
  const picked = selectByTags(read, lambs);
  assert.deepEqual([picked.animals.map((a) => a.id), picked.notFound.map((l) => l.tags[0]), picked.repeats],
    [['a3'], ['826012345600099'], 1]);
  assert.deepEqual(selectByTags('102\n101\n', lambs).animals.map((a) => a.id), ['a2', 'a1'],
    'management numbers alone are tags, not weights');
});

// Whatever the order the lambs cross in, the separator and the spacing of their tags, each
// weighed lamb gets the weight on its own line. (One line of two numbers split by a space is read
// as two bare weights: the preview shows it so.)
test('any crossing order, separator and tag spacing gives each lamb its own weight', () => {
  const flock = Array.from({ length: 40 }, (_, i) => ({ id: `a${i}`, species: 'Sheep', status: 'active',
    electronicTag: `826 0123456${String(i).padStart(5, '0')}`, managementTag: String(100 + i) }));
  const weighing = fc.uniqueArray(fc.record({ lamb: fc.integer({ min: 0, max: 39 }),
    tenths: fc.integer({ min: 10, max: 1999 }), byEid: fc.boolean(), spaced: fc.boolean() }),
  { selector: (w) => w.lamb, minLength: 2, maxLength: 40 });
  const form = fc.constantFrom('\t', ';', ',', ' ');
  fc.assert(fc.property(weighing, form, fc.boolean(), (lines, sep, headed) => {
    const tagOf = (w) => (w.byEid ? flock[w.lamb].electronicTag.replace(' ', w.spaced ? ' ' : '')
      : flock[w.lamb].managementTag);
    const kgOf = (w) => {
      const kg = String(w.tenths / 10);
      return sep === ',' ? kg : kg.replace('.', ',');
    };
    const text = (headed ? `EID${sep}kg\n` : '') +
      lines.map((w) => `${tagOf(w)}${sep}${kgOf(w)}`).join('\n');
    const { lines: read } = matchWeighList(text, flock);
    assert.deepEqual(read.map((l) => [l.animal && l.animal.id, l.kg]),
      lines.map((w) => [`a${w.lamb}`, w.tenths / 10]), text);
  }), RUNS);
});
