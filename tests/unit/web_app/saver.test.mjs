import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Saver } from '../../../resources/web/js/core/saver.js';
import { SUPERSEDED } from '../../../resources/web/js/core/bridge.js';

// A saver on a virtual clock, with a shell whose replies the test hands out one by one.
function rig({ delayMs = 400, maxWaitMs = 2000 } = {}) {
  let clock = 0;
  let timers = [];
  const sent = [];
  const statuses = [];
  let version = 0;
  const saver = new Saver({
    send: ({ stale, whole }) => new Promise((resolve, reject) => {
      sent.push({ text: `doc v${version}`, stale, whole, resolve, reject });
    }),
    onStatus: (s) => statuses.push(s.error ? `${s.state}: ${s.error}` : s.state),
    setTimer: (fn, ms) => { const t = { fn, at: clock + ms }; timers.push(t); return t; },
    clearTimer: (t) => { timers = timers.filter((x) => x !== t); },
    now: () => clock,
    delayMs,
    maxWaitMs,
  });
  const advance = (ms) => {
    clock += ms;
    for (const t of timers.filter((x) => x.at <= clock)) { timers = timers.filter((x) => x !== t); t.fn(); }
  };
  const edit = () => { version++; saver.changed(); };
  const settle = () => new Promise((r) => setImmediate(r));
  return { saver, sent, statuses, advance, edit, settle };
}

test('a burst of changes makes one write of the latest document', async () => {
  const { sent, statuses, advance, edit, settle } = rig();
  edit(); advance(300); edit(); advance(300); edit();
  assert.equal(sent.length, 0);
  advance(400);
  assert.deepEqual(sent.map((s) => s.text), ['doc v3']);
  sent[0].resolve({ ok: true });
  await settle();
  assert.deepEqual(statuses.slice(-2), ['saving', 'saved']);
});

test('changes that never pause are still written within the longest wait', () => {
  const { sent, advance, edit } = rig();
  for (let i = 0; i < 10; i++) { edit(); advance(250); }
  assert.equal(sent.length, 1, 'written once 2 s after the first change');
  assert.equal(sent[0].text, 'doc v8');
});

test('a failed write keeps the data, shows the shell\'s text and is retried with the next change', async () => {
  const { sent, statuses, advance, edit, settle } = rig();
  edit(); advance(400);
  sent[0].resolve({ ok: false, error: 'No space left on device' });
  await settle();
  assert.equal(statuses.at(-1), 'error: No space left on device');
  sent.length = 0;
  edit();
  assert.equal(statuses.at(-1), 'error: No space left on device', 'the error stays shown until a write succeeds');
  advance(400);
  assert.deepEqual(sent.map((s) => s.text), ['doc v2']);
  sent[0].reject(new Error('Bad message'));
  await settle();
  assert.equal(statuses.at(-1), 'error: Bad message', 'a rejected request counts as a failed write');
});

test('a failed write is still pending: the flush at quitting sends it again', async () => {
  const { saver, sent, edit, advance, settle } = rig();
  edit(); advance(400);
  sent[0].resolve({ ok: false, error: 'No space left on device' });
  await settle();
  const flushed = saver.flushNow();
  assert.deepEqual(sent.map((s) => s.text), ['doc v1', 'doc v1'], 'sent again with no change since');
  sent[1].resolve({ ok: true });
  assert.equal(await flushed, true);
  assert.equal(saver.status.state, 'saved');
});

test('flushNow posts the pending change before it returns', async () => {
  const { saver, sent, edit, settle } = rig();
  edit();
  const flushed = saver.flushNow();
  assert.deepEqual(sent.map((s) => s.text), ['doc v1'], 'posted synchronously, as quitting cannot wait');
  sent[0].resolve({ ok: true });
  assert.equal(await flushed, true);
  await settle();
  assert.equal(await saver.flushNow(), true, 'nothing pending: nothing sent');
  assert.equal(sent.length, 1);
});

test('an older reply cannot overrule a newer write', async () => {
  const { saver, sent, statuses, edit, settle } = rig();
  edit(); saver.flushNow();
  edit(); saver.flushNow();
  sent[1].resolve({ ok: true });
  await settle();
  sent[0].resolve({ ok: false, error: 'stale failure' });
  await settle();
  assert.equal(statuses.at(-1), 'saved');
  edit(); saver.flushNow();
  sent[2].resolve({ ok: false, error: 'disk full' });
  await settle();
  edit(); saver.flushNow();
  sent[3].resolve({ ok: true });
  await settle();
  assert.equal(statuses.at(-1), 'saved', 'a later success clears the error');
});

test('a disabled saver never writes', async () => {
  const { saver, sent, statuses, advance, edit } = rig();
  saver.disable('The stored farm records could not be read.');
  edit(); advance(5000);
  assert.equal(await saver.flushNow(), false);
  assert.equal(sent.length, 0);
  assert.equal(statuses.at(-1), 'off: The stored farm records could not be read.');
});

test('a held saver writes nothing and is not off; enabled again, it writes the change', async () => {
  const { saver, sent, statuses, advance, edit } = rig();
  saver.hold('Bringing the records up to date…');
  edit(); advance(5000);
  assert.equal(sent.length, 0);
  assert.equal(statuses.at(-1), 'held: Bringing the records up to date…');
  saver.enable();
  saver.changed(); advance(400);
  assert.deepEqual(sent.map((s) => s.text), ['doc v1']);
});

test('a change while the document is being written out makes the write start again with it', async () => {
  const { saver, sent, statuses, edit, settle } = rig();
  edit();
  const flushed = saver.flushNow();
  assert.equal(sent[0].stale(), false);
  edit();
  assert.equal(sent[0].stale(), true, 'the change is seen by the write on its way');
  sent[0].resolve(SUPERSEDED);
  await settle();
  assert.deepEqual(sent.map((s) => s.text), ['doc v1', 'doc v2'], 'sent again at once, with the change');
  assert.equal(sent[1].stale(), false);
  assert.equal(statuses.at(-1), 'saving');
  sent[1].resolve({ ok: true });
  assert.equal(await flushed, true, 'the flush answers for the write that carried its change');
  assert.equal(statuses.at(-1), 'saved');
});

test('changes that keep interrupting the slices get the whole document in one go', async () => {
  const { saver, sent, edit, settle } = rig();
  edit();
  const flushed = saver.flushNow();
  for (let i = 0; i < 3; i++) {
    assert.equal(sent.at(-1).whole, false);
    edit();
    sent.at(-1).resolve(SUPERSEDED);
    await settle();
  }
  assert.equal(sent.length, 4);
  assert.equal(sent.at(-1).whole, true, 'after three interrupted writes');
  sent.at(-1).resolve({ ok: true });
  assert.equal(await flushed, true);
  edit(); saver.flushNow();
  assert.equal(sent.at(-1).whole, false, 'a write that got through starts the count again');
});

test('a page going away asks for the whole document at once', () => {
  const { saver, sent, edit } = rig();
  edit();
  saver.flushNow({ inOneGo: true });
  assert.equal(sent[0].whole, true);
});

test('a change shows as not yet saved, and nothing to save flushes at once as saved', async () => {
  const { saver, sent, statuses, edit } = rig();
  assert.equal(await saver.flushNow(), true, 'a farm just opened has nothing to write');
  assert.equal(sent.length, 0);
  edit();
  assert.deepEqual(statuses, ['pending']);
});

test('a flush while a write is on its way answers with that write\'s reply', async () => {
  for (const [reply, saved] of [[{ ok: true }, true], [{ ok: false, error: 'disk full' }, false]]) {
    const { saver, sent, edit, settle } = rig();
    edit(); saver.flushNow();
    let answer = null;
    saver.flushNow().then((value) => { answer = value; });
    await settle();
    assert.equal(answer, null, 'not answered before the shell has');
    assert.equal(sent.length, 1, 'nothing new to send');
    sent[0].resolve(reply);
    await settle();
    assert.equal(answer, saved);
  }
});

test('an older write failing while a newer one is on its way leaves the newer to decide', async () => {
  const { saver, sent, statuses, edit, advance, settle } = rig();
  edit(); saver.flushNow();
  edit(); saver.flushNow();
  sent[0].resolve({ ok: false, error: 'disk full' });
  await settle();
  sent[1].resolve({ ok: true });
  await settle();
  assert.equal(statuses.at(-1), 'saved');
  advance(5000);
  assert.equal(sent.length, 2, 'the newer write carried the older one\'s data: nothing is sent again');
});

test('an older write cut short by a change while a newer one is on its way starts no write of its own', async () => {
  const { saver, sent, statuses, edit, settle } = rig();
  edit(); saver.flushNow();
  edit(); saver.flushNow();
  sent[0].resolve(SUPERSEDED);
  await settle();
  assert.equal(sent.length, 2);
  sent[1].resolve({ ok: true });
  await settle();
  assert.equal(statuses.at(-1), 'saved');
});

test('a write confirmed while more is still to be written does not show as saved', async () => {
  const { saver, sent, statuses, edit, settle } = rig();
  edit(); saver.flushNow();
  edit(); saver.flushNow();
  sent[0].resolve({ ok: true });
  await settle();
  assert.equal(statuses.at(-1), 'saving', 'the newer write is still on its way');
  edit();
  sent[1].resolve({ ok: true });
  await settle();
  assert.equal(statuses.at(-1), 'pending', 'a change made since waits for its own write');
});
