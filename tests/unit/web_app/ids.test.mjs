// Every fact gets a stable random id: two computers making facts apart must not make the same one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { newId } from '../../../resources/web/js/rules/ids.js';

test('an id is its prefix and twelve letters or digits, and ids made apart do not meet', () => {
  const ids = Array.from({ length: 5000 }, () => newId('r'));
  for (const id of ids.slice(0, 50)) assert.match(id, /^r_[0-9a-z]{12}$/);
  assert.equal(new Set(ids).size, ids.length);
  assert.ok(new Set(ids.map((id) => id[2])).size > 20, 'the letters are spread, not one repeated');
});
