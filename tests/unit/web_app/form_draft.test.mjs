// An open form's draft: sent a moment after typing stops or at a flush, cleared when the form is
// saved or cancelled, and read back only when it is one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { FormDrafts, readDraft } from '../../../resources/web/js/core/form_draft.js';

function fakeForm(values) {
  const listeners = [];
  return {
    elements: values.map(([name, value]) => ({ name, value, type: 'text' })),
    addEventListener: (kind, fn) => listeners.push(fn),
    typeInto(i, value) { this.elements[i].value = value; listeners.forEach((fn) => fn()); },
  };
}

function drafts() {
  const posts = [];
  const timers = new Map();
  let next = 0;
  const d = new FormDrafts({
    post: (action, message) => { posts.push({ action, ...message }); return Promise.resolve({ ok: true }); },
    setTimer: (fn) => { timers.set(++next, fn); return next; },
    clearTimer: (t) => timers.delete(t),
    nowIso: () => '2026-12-18T10:00:00Z',
  });
  const fire = () => { const fns = [...timers.values()]; timers.clear(); fns.forEach((fn) => fn()); };
  return { d, posts, fire, timers };
}

test('a draft is sent once typing stops, at once on a flush, and cleared when the form goes', async () => {
  const { d, posts, fire, timers } = drafts();
  const form = fakeForm([['notes', '']]);
  d.track({ form, key: () => ({ form: 'animal', animalId: 'a_1' }), label: () => 'L8A' });
  assert.equal(await d.flushNow(), true);
  assert.equal(posts.length, 0, 'nothing typed, nothing sent');

  form.typeInto(0, 'Lame');
  form.typeInto(0, 'Lame near hind');
  assert.equal(timers.size, 1, 'one wait for a burst of keys');
  fire();
  assert.equal(posts.length, 1);
  assert.deepEqual(readDraft(posts[0].content), { key: { form: 'animal', animalId: 'a_1' }, label: 'L8A',
    values: [{ name: 'notes', value: 'Lame near hind' }], savedAt: '2026-12-18T10:00:00Z' });

  form.typeInto(0, 'Lame near hind, check Friday');
  await d.flushNow();
  assert.equal(timers.size, 0);
  assert.match(posts[1].content, /check Friday/);

  await d.clear(fakeForm([]));
  assert.equal(posts.length, 2, 'another form closing clears nothing');
  await d.clear(form);
  assert.deepEqual(posts[2], { action: 'draft', content: '' });
  await d.clear(form);
  assert.equal(posts.length, 3);
});

test('only a whole draft is offered back', () => {
  for (const text of ['', null, 'not json', '[]', '{"label":"x","values":[]}', '{"key":{},"label":3,"values":[]}']) {
    assert.equal(readDraft(text), null, String(text));
  }
  assert.equal(readDraft('{"key":{"form":"record"},"label":"a treatment","values":[]}').label, 'a treatment');
});
