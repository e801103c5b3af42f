import { test } from 'node:test';
import assert from 'node:assert/strict';
import { stringifyInSlices } from '../../../resources/web/js/core/sliced_json.js';
import { persistDocument, SUPERSEDED } from '../../../resources/web/js/core/bridge.js';

// Everything JSON.stringify treats in its own way, at the top, inside the walked lists and below.
function fixture() {
  const animal = (i) => ({
    id: `a_${i}`,
    name: ['Seren 🐑', 'Meillionen', 'Zoë "Bach"', 'tab\there', 'line\u2028sep', '\u0000\u001f', '𝒞ael'][i % 7],
    weights: [i, -0, 1.5e-7, NaN, Infinity],
    born: new Date(Date.UTC(2020, 0, 1 + i)),
    notes: undefined,
    later: () => i,
    tags: i % 3 ? [] : [{ t: 'ä' }, null],
  });
  const sparse = [1, , 3];  // eslint-disable-line no-sparse-arrays
  return {
    schemaVersion: 3,
    farm: { name: 'Cae Mawr — “Fferm”', keeper: 'Ffion', nothing: undefined, deep: { a: { b: { c: ['ŵ'] } } } },
    animals: Array.from({ length: 80 }, (_, i) => animal(i)),
    lists: { medicines: Array.from({ length: 40 }, (_, i) => ({ name: `Med ${i} 💊`, days: i })) },
    odd: [undefined, () => 1, Symbol('s'), sparse, new Date(0), { toJSON: (key) => `key ${key}` },
      { toJSON: () => undefined }],
    late: { toJSON: (key) => ({ key, toJSON: () => 'not called again' }) },
    gone: { toJSON: () => undefined },
    [Symbol('hidden')]: 1,
    '': 'empty key',
    'quote"key\\': true,
  };
}

// Options that pause after every piece, on a clock that only the serialiser moves.
function everyPiece(extra = {}) {
  let clock = 0;
  let pauses = 0;
  const pause = () => { pauses++; return Promise.resolve(); };
  const options = { sliceMs: 1, now: () => (clock += 1), pause, ...extra };
  return { options, pauses: () => pauses };
}

const isHigh = (code) => code >= 0xd800 && code <= 0xdbff;
const isLow = (code) => code >= 0xdc00 && code <= 0xdfff;

test('the parts joined are JSON.stringify\'s text, whatever their size, never parting a surrogate pair', async () => {
  const doc = fixture();
  const expected = JSON.stringify(doc);
  for (const maxPartLength of [1, 2, 7, 64, 1 << 20]) {
    const parts = [];
    const { options, pauses } = everyPiece({ maxPartLength });
    assert.equal(await stringifyInSlices(doc, (part) => parts.push(part), options), true);
    assert.ok(parts.join('') === expected, `parts of ${maxPartLength}`);
    assert.ok(pauses() > 100, 'the walk paused between the pieces');
    for (const part of parts) {
      assert.ok(part.length > 0 && part.length <= Math.max(maxPartLength, 2), `a part of ${part.length}`);
      assert.ok(!isHigh(part.charCodeAt(part.length - 1)) && !isLow(part.charCodeAt(0)), 'a pair kept whole');
    }
  }
});

test('a small document leaves in one part before the call returns, and the empty cases match too', () => {
  for (const value of [{}, [], { a: [] }, 'text', 5, null]) {
    const parts = [];
    stringifyInSlices(value, (part) => parts.push(part));
    assert.deepEqual(parts, [JSON.stringify(value)]);
  }
});

test('a stop seen at a pause ends the text there', async () => {
  const parts = [];
  const { options } = everyPiece({ maxPartLength: 16, stop: () => parts.length >= 3 });
  assert.equal(await stringifyInSlices(fixture(), (part) => parts.push(part), options), false);
  assert.equal(parts.length, 3);
});

// A bridge that records what is posted and answers every message at once.
function recordingBridge(answer = () => ({ ok: true })) {
  const posted = [];
  return {
    posted,
    post(action, fields) {
      posted.push({ action, ...fields });
      return Promise.resolve(answer(action, fields));
    },
  };
}

test('a document goes as numbered parts of one save, then a persist naming it, whose reply answers', async () => {
  const bridge = recordingBridge((action) => (action === 'persist' ? { ok: false, error: 'disk full' } : { ok: true }));
  const doc = fixture();
  const reply = await persistDocument(bridge, doc, { sliceOptions: { maxPartLength: 500 } });
  assert.deepEqual(reply, { ok: false, error: 'disk full' });
  const parts = bridge.posted.filter((m) => m.action === 'persistPart');
  const last = bridge.posted.at(-1);
  assert.equal(last.action, 'persist');
  assert.deepEqual(parts.map((p) => p.index), parts.map((_, i) => i));
  assert.ok(parts.length > 10 && parts.every((p) => p.saveId === last.saveId));
  assert.equal(last.parts, parts.length);
  assert.ok(parts.map((p) => p.text).join('') === JSON.stringify(doc));

  await persistDocument(bridge, doc);
  assert.notEqual(bridge.posted.at(-1).saveId, last.saveId, 'each save has an id of its own');
});

test('a stale save stops without a persist; a whole one is never stale; a document that is no JSON fails', async () => {
  const stale = recordingBridge();
  const sliceOptions = everyPiece({ maxPartLength: 64 }).options;
  assert.equal(await persistDocument(stale, fixture(), { stale: () => true, sliceOptions }), SUPERSEDED);
  assert.ok(!stale.posted.some((m) => m.action === 'persist'));

  const whole = recordingBridge();
  const reply = await persistDocument(whole, fixture(), { stale: () => true, whole: true, sliceOptions });
  assert.deepEqual(reply, { ok: true });
  const text = whole.posted.filter((m) => m.action === 'persistPart').map((p) => p.text).join('');
  assert.ok(text === JSON.stringify(fixture()));

  const refused = recordingBridge();
  const failure = await persistDocument(refused, { count: 10n });
  assert.equal(failure.ok, false);
  assert.match(failure.error, /^The data could not be prepared for saving: /);
  assert.deepEqual(refused.posted, []);
});
