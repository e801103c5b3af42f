import { test } from 'node:test';
import assert from 'node:assert/strict';
import { buildSearchIndex, searchAnimals } from '../../../resources/web/js/rules/search.js';

const animals = [
  { id: 'a1', officialTag: 'UK 0713393 00045', managementTag: '45', name: 'Bess', species: 'Cattle', breed: 'Dexter', status: 'active', groupId: 'g1' },
  { id: 'a2', officialTag: 'UK071339300451', managementTag: '451', name: 'Rosie', species: 'Cattle', breed: 'Dexter', status: 'active', groupId: 'g2', notes: 'Lame near fore' },
  { id: 'a3', officialTag: 'UK 0713393 00046', name: 'Chloé', species: 'Sheep', breed: 'Jacob', status: 'sold' },
  { id: 'a4', managementTag: 'Y12', name: 'Benny', species: 'Goats', breed: 'Boer', status: 'active', groupId: 'g1' },
];
const index = buildSearchIndex(animals, (a) => ({ group: a.groupId === 'g1' ? 'Milking herd' : '' }));
const ids = (query, filters = {}, inWithdrawal = null) => searchAnimals(index, query, filters, inWithdrawal).map((a) => a.id);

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
  assert.deepEqual(ids('0713393 451'), ['a2'], 'words match anywhere');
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
