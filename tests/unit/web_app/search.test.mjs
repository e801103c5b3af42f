import { test } from 'node:test';
import assert from 'node:assert/strict';
import { NarrowingSearch, buildSearchIndex, narrows, parseQuery,
  searchAnimals } from '../../../resources/web/js/rules/search.js';

const animals = [
  { id: 'a1', officialTag: 'UK 0713393 00045', managementTag: '45', name: 'Bess', species: 'Cattle', breed: 'Dexter',
    status: 'active', groupId: 'g1' },
  { id: 'a2', officialTag: 'UK071339300451', managementTag: '451', name: 'Rosie', species: 'Cattle', breed: 'Dexter',
    status: 'active', groupId: 'g2', notes: 'Lame near fore' },
  { id: 'a3', officialTag: 'UK 0713393 00046', name: 'Chloé', species: 'Sheep', breed: 'Jacob', status: 'sold' },
  { id: 'a4', managementTag: 'Y12', name: 'Benny', species: 'Goats', breed: 'Boer', status: 'active', groupId: 'g1' },
];
const index = buildSearchIndex(animals, (a) => ({ group: a.groupId === 'g1' ? 'Milking herd' : '' }));
const ids = (query, filters = {}, inWithdrawal = null) =>
  searchAnimals(index, query, filters, inWithdrawal).map((a) => a.id);

test('finds animals by any tag however it is spaced, by name, breed, notes and group', () => {
  const cases = [
    ['UK071339300045', {}, ['a1']],
    ['uk 0713393 00045', {}, ['a1']],
    ['0713393 0004', { status: 'all' }, ['a1', 'a3']],
    ['chloe', { status: 'all' }, ['a3']],
    ['lame fore', {}, ['a2']],
    ['dexter ros', {}, ['a2']],
    ['milking', {}, ['a1', 'a4']],
    ['nothing like it', {}, []],
  ];
  for (const [query, filters, expected] of cases) assert.deepEqual(ids(query, filters), expected, query);
});

test('an exact tag comes first, then tags that start with the query', () => {
  assert.deepEqual(ids('45'), ['a1', 'a2']);
  assert.deepEqual(ids('451'), ['a2']);
  assert.deepEqual(ids('4'), ['a1', 'a2']);
});

test('a query that reads as a tag matches tags as one string; other words must all match one animal', () => {
  const herd = [
    { id: 'c1', officialTag: 'UK 123456 700001', electronicTag: '826 000000060001', name: 'Daisy', breed: 'Angus',
      status: 'active' },
    { id: 'c2', officialTag: 'UK 123456 100002', name: 'Bluebell', breed: 'Hereford',
      notes: 'calved 6000 m up the hill', status: 'active' },
    { id: 'c3', managementTag: '6000', name: 'Nell', breed: 'Angus', status: 'active' },
    { id: 'r1', name: 'Ram 1', breed: 'Texel', status: 'active' },
  ];
  const herdIndex = buildSearchIndex(herd);
  const cases = [
    ['123456 6000', []],
    ['123456 7000', ['c1']],
    ['UK 123456 1000', ['c2']],
    ['uk 123456', ['c1', 'c2']],
    ['826 000000060001', ['c1']],
    ['angus nell', ['c3']],
    ['daisy bluebell', []],
    ['bluebell 6000', ['c2']],
    ['Ram 1', ['r1']],
  ];
  for (const [query, expected] of cases) {
    assert.deepEqual(searchAnimals(herdIndex, query).map((a) => a.id), expected, query);
    const asTag = (/^[\d uk]+$/i.test(query) && query.includes(' ')) || query === 'Ram 1';
    assert.equal(parseQuery(query).tagOnly, asTag, `${query} read as a tag`);
  }
});

test('filters narrow the list; departed animals show only when asked for', () => {
  const withdrawn = new Set(['a2', 'a3']);
  const cases = [
    ['', {}, ['a1', 'a2', 'a4']],
    ['', { status: 'all' }, ['a1', 'a2', 'a3', 'a4']],
    ['', { status: 'sold' }, ['a3']],
    ['', { species: 'cattle' }, ['a1', 'a2']],
    ['', { groupId: 'g1' }, ['a1', 'a4']],
    ['', { inWithdrawal: true, status: 'all' }, ['a2', 'a3']],
    ['dexter', { inWithdrawal: true }, ['a2']],
  ];
  for (const [query, filters, expected] of cases) {
    assert.deepEqual(ids(query, filters, (id) => withdrawn.has(id)), expected, JSON.stringify(filters));
  }
});

test('searching as one types finds what a search of the whole index finds, at every keystroke', () => {
  const typed = ['UK 0713393 00045', 'uk071339300451', 'dexter ros', 'Chloe\u0301', 'Y-12', 'b e n', '45 lame',
    '0713393 00 x', '45 4'];
  for (const filters of [{}, { status: 'all' }, { groupId: 'g1' }]) {
    const search = new NarrowingSearch();
    for (const text of typed) {
      // Typing it, then taking it back letter by letter.
      const steps = [...text].map((_, i) => text.slice(0, i + 1));
      for (const query of [...steps, ...steps.slice(0, -1).reverse(), '']) {
        assert.deepEqual(search.run(index, query, filters).map((a) => a.id), ids(query, filters),
          `${query} ${JSON.stringify(filters)}`);
      }
    }
  }
});

test('a narrowed search starts again from the whole index when the farm, the index or the filters change', () => {
  const withdrawn = new Set(['a1']);
  const inWithdrawal = (id) => withdrawn.has(id);
  const search = new NarrowingSearch();
  assert.deepEqual(search.run(index, 'dex', { inWithdrawal: true }, inWithdrawal, 1).map((a) => a.id), ['a1']);
  withdrawn.add('a2');
  assert.deepEqual(search.run(index, 'dext', { inWithdrawal: true }, inWithdrawal, 2).map((a) => a.id), ['a1', 'a2']);
  assert.deepEqual(search.run(index, 'dexte', {}, inWithdrawal, 2).map((a) => a.id), ['a1', 'a2']);
  const reversed = index.slice().reverse();
  assert.deepEqual(search.run(reversed, 'dexter', {}, inWithdrawal, 2).map((a) => a.id), ['a2', 'a1']);
});

test('a query narrows another only when all it matches the other matched too', () => {
  const cases = [
    ['', 'anything', true],
    ['dex', 'dexter', true],
    ['dexter r', 'dexter ro', true],
    ['ros dex', 'dexter rosie', false],
    ['dexter', 'dex', false],
    ['0713393 0004', '0713393 00045', true],
    ['-', '-5', false],
    ['-', '--', true],
    ['chloe', 'chloe\u0301', false],
  ];
  for (const [previous, next, expected] of cases) {
    assert.equal(narrows(parseQuery(previous), parseQuery(next)), expected, `${previous} -> ${next}`);
  }
});
