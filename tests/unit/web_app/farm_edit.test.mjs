// One change of the farm told as data (what undo takes back and a merge reads): only the fields
// that really changed, each with its value from before the change, and taken back exactly.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { FarmEdit, revertChange } from '../../../resources/web/js/core/farm_edit.js';

function herd() {
  return {
    farm: { name: 'Hendre' },
    animals: [{ id: 'a_bess', name: 'Bess', status: 'active' }, { id: 'a_blod', name: 'Blod', status: 'active' },
      { id: 'a_cadi', name: 'Cadi', status: 'active' }],
  };
}

test('a change tells only the fields that changed, each with its value from before the change', () => {
  const doc = herd();
  const [bess, blod] = doc.animals;
  const edit = new FarmEdit(doc);
  edit.set('animals', bess, { name: 'Bessie' });
  edit.set('animals', bess, { name: 'Bess Fach', status: 'active' });
  edit.set('animals', blod, { name: 'Blodwen' });
  edit.set('animals', blod, { name: 'Blod' });
  edit.set('farm', doc.farm, { name: 'Hendre' });
  assert.deepEqual(edit.describe('rename', 7, '2027-01-04T10:00:00Z'), {
    seq: 7, at: '2027-01-04T10:00:00Z', kind: 'rename', ids: ['a_bess'],
    edits: [{ part: 'animals', id: 'a_bess', fields: { name: { before: 'Bess', after: 'Bess Fach' } } }],
  }, 'one edit for Bess; Blod back as she was and the farm\'s unchanged name are not told');
});

test('a fact added in the change is told whole as it ends, and marking it in error needs no earlier step', () => {
  const doc = herd();
  const edit = new FarmEdit(doc);
  const note = { id: 'r_note', type: 'note', notes: 'lame' };
  edit.add('records', note);
  edit.set('records', note, { notes: 'lame near hind' });
  edit.markInError('records', note, { deleted: true });
  assert.deepEqual(edit.describe('note', 1, 'now').edits,
    [{ part: 'records', id: 'r_note', added: { id: 'r_note', type: 'note', notes: 'lame near hind', deleted: true } }]);
});

test('a fact marked in error is told whole beside its changed fields', () => {
  const doc = herd();
  const edit = new FarmEdit(doc);
  edit.markInError('animals', doc.animals[0], { status: 'deleted' });
  assert.deepEqual(edit.describe('mark', 1, 'now').edits, [{ part: 'animals', id: 'a_bess',
    fields: { status: { before: 'active', after: 'deleted' } },
    fact: { id: 'a_bess', name: 'Bess', status: 'deleted' } }]);
});

test('removing an item that is no longer in its list changes nothing', () => {
  const doc = herd();
  const edit = new FarmEdit(doc);
  edit.remove('animals', { id: 'a_gone' });
  assert.deepEqual(doc.animals.map((a) => a.id), ['a_bess', 'a_blod', 'a_cadi']);
  assert.deepEqual(edit.describe('remove', 1, 'now').edits, []);
});

test('taking a change back restores the document exactly, last edit first', () => {
  const doc = herd();
  const before = JSON.parse(JSON.stringify(doc));
  const [bess, blod, cadi] = doc.animals;
  const edit = new FarmEdit(doc);
  edit.set('animals', cadi, { breed: 'Texel', name: 'Cadi Fach' });
  edit.remove('animals', bess);
  edit.remove('animals', blod);
  edit.add('animals', { id: 'a_new', name: 'Newydd' });
  edit.set('farm', doc.farm, { holdingNumber: '51/234/0007' });
  revertChange(doc, edit.describe('mixed', 1, 'now'));
  assert.deepEqual(doc, before, 'the herd back in its order');
  assert.equal(Object.hasOwn(doc.animals[2], 'breed'), false, 'a field that was absent is absent again');
  assert.equal(Object.hasOwn(doc.farm, 'holdingNumber'), false);
});

test('taking a change back passes over a fact that is no longer there and takes back the rest', () => {
  const doc = herd();
  const edit = new FarmEdit(doc);
  edit.set('animals', doc.animals[0], { name: 'Bessie' });
  edit.set('animals', doc.animals[1], { name: 'Blodwen' });
  const change = edit.describe('rename', 1, 'now');
  doc.animals.shift();
  revertChange(doc, change);
  assert.deepEqual(doc.animals.map((a) => a.name), ['Blod', 'Cadi']);
});
