// The page's end of the bridge: requests outside the shell fail plainly, the shell's failures
// arrive as Errors with its text, and a snapshot answers with null or the reason it was not taken.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { connectBridge, takeSnapshot } from '../../../resources/web/js/core/bridge.js';

// A window whose shell answers each message with `answer(message)`.
function shellWindow(answer, shell = 'gtk') {
  const posted = [];
  const postMessage = (message) => {
    posted.push(message);
    return answer(message);
  };
  return { posted, win: { __KV_SHELL: shell, webkit: { messageHandlers: { orvaneNative: { postMessage } } } } };
}

test('outside the shell every request fails as unavailable', async () => {
  for (const win of [{}, { webkit: {} }, { webkit: { messageHandlers: { orvaneNative: {} } } }]) {
    const bridge = connectBridge(win);
    assert.deepEqual([bridge.available, bridge.shell], [false, null]);
    await assert.rejects(bridge.post('ping'), { message: 'unavailable' });
  }
});

test('in the shell a request carries its action and fields, and its reply comes back', async () => {
  const { posted, win } = shellWindow(() => ({ ok: true, version: 2 }));
  const bridge = connectBridge(win);
  assert.deepEqual([bridge.available, bridge.shell], [true, 'gtk']);
  assert.deepEqual(await bridge.post('snapshot', { reason: 'restore' }), { ok: true, version: 2 });
  assert.deepEqual(posted, [{ action: 'snapshot', reason: 'restore' }]);
  assert.equal(connectBridge({ ...win, __KV_SHELL: 42 }).shell, null, 'a shell name is text or nothing');
});

test('whatever way the shell fails, the request rejects with an Error holding its text', async () => {
  const failures = [
    () => Promise.reject('Bad message'),
    () => Promise.reject(new Error('Bad message')),
    () => { throw 'Bad message'; },
    () => { throw new Error('Bad message'); },
  ];
  for (const fail of failures) {
    const rejection = connectBridge(shellWindow(fail).win).post('persist');
    await assert.rejects(rejection, (e) => e instanceof Error && e.message === 'Bad message');
  }
});

test('a snapshot answers null once it is taken, else the reason it is not', async () => {
  const cases = [
    [() => ({ ok: true }), null],
    [() => ({ ok: false, error: 'No space left on device' }), 'No space left on device'],
    [() => ({ ok: false }), 'the shell did not confirm the snapshot.'],
    [() => undefined, 'the shell did not confirm the snapshot.'],
    [() => Promise.reject(new Error('Bad message')), 'Bad message'],
  ];
  for (const [answer, expected] of cases) {
    const { posted, win } = shellWindow(answer);
    assert.equal(await takeSnapshot(connectBridge(win), 'import'), expected);
    assert.deepEqual(posted, [{ action: 'snapshot', reason: 'import' }]);
  }
  assert.equal(await takeSnapshot(connectBridge({}), 'import'), 'unavailable');
});
