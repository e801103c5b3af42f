// An open form's draft: sent a moment after typing stops or at a flush, cleared when the form is
// saved or cancelled, and read back only when it is one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { FormDrafts, fillForm, formValues, readDraft } from '../../../resources/web/js/core/form_draft.js';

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

// Fields as a form holds them, each noting the events sent to it.
function field(name, type = 'text', value = '') {
  const events = [];
  return { name, type, value, checked: false, events, dispatchEvent: (e) => events.push(e.type) };
}

test('a form\'s values are its named fields in order, a box by whether it is ticked', () => {
  const ticked = { ...field('onHolding', 'checkbox'), checked: true };
  const elements = [field('tag', 'text', 'UK 1'), field('', 'text', 'no name'), field('save', 'submit', 'Save'),
    field('cancel', 'button'), field('photo', 'file', 'C:/ewe.jpg'), ticked, field('sex', 'radio'),
    field('notes', 'textarea', 'lame')];
  assert.deepEqual(formValues({ elements }), [{ name: 'tag', value: 'UK 1' }, { name: 'onHolding', checked: true },
    { name: 'sex', checked: false }, { name: 'notes', value: 'lame' }]);
});

test('a draft fills each field of a name in turn, telling the form as typing would', () => {
  const elements = [field('tag'), field('tag'), field('onHolding', 'checkbox'), field('notes')];
  fillForm({ elements }, [{ name: 'tag', value: 'L1' }, { name: 'tag', value: 'L2' }, { name: 'tag', value: 'L3' },
    { name: 'onHolding', checked: true }, { name: 'notes', value: 7 }, { name: 'gone', value: 'x' }]);
  assert.deepEqual(elements.map((e) => (e.type === 'checkbox' ? e.checked : e.value)), ['L1', 'L2', true, '']);
  assert.deepEqual(elements.map((e) => e.events), Array(4).fill(['input', 'change']));
});

test('what is typed is sent once, and typing in a form not tracked keeps nothing', async () => {
  const { d, posts, fire } = drafts();
  const form = fakeForm([['notes', '']]);
  d.track({ form, key: () => ({ form: 'animal' }), label: () => 'L8A' });
  d.typed(fakeForm([]));
  fire();
  assert.equal(posts.length, 0);
  form.typeInto(0, 'Lame');
  fire();
  assert.equal(await d.flushNow(), true);
  assert.equal(posts.length, 1, 'sent once, not again at the flush');
});

test('the draft offered at start is cleared with the form opened from it, or when refused', async () => {
  const { d, posts } = drafts();
  const track = (form) => d.track({ form, key: () => ({ form: 'animal' }), label: () => 'L8A' });
  const reopened = fakeForm([['notes', 'Lame']]);
  track(reopened);
  await d.clear(reopened);
  assert.equal(posts.length, 0, 'a form never typed into, with no draft kept, has none to clear');
  track(reopened);
  d.adoptKept(fakeForm([]));
  await d.clear(reopened);
  assert.equal(posts.length, 0, 'the kept draft is another form\'s');
  track(reopened);
  d.adoptKept(reopened);
  await d.clear(reopened);
  assert.deepEqual(posts, [{ action: 'draft', content: '' }]);
  assert.equal(await d.discardKept(), true);
  assert.deepEqual(posts.at(-1), { action: 'draft', content: '' });
});

test('a draft the shell did not keep is answered as not kept', async () => {
  const replies = [() => Promise.resolve({ ok: false }), () => Promise.resolve(undefined),
    () => Promise.reject(new Error('Bad message')), () => { throw new Error('unavailable'); }];
  for (const reply of replies) {
    const d = new FormDrafts({ post: reply, setTimer: () => 1, clearTimer: () => {} });
    const form = fakeForm([['notes', '']]);
    d.track({ form, key: () => ({ form: 'animal' }), label: () => 'L8A' });
    form.typeInto(0, 'Lame');
    assert.equal(await d.flushNow(), false);
  }
});
