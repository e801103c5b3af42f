// Every change is saved as the whole document through the shell. Changes are gathered for a
// moment (a burst of edits makes one write) but never held longer than `maxWaitMs`.
// A failed write leaves the data in memory and the status shows the shell's text; the next change,
// or flushNow(), writes again. The shell handles messages in order, so a write may be sent while
// an earlier one is still waiting for its reply: the newest reply decides the status.
//
// `send({ stale, whole })` writes the document out and resolves with the shell's reply. It may
// take several turns of the page (a large document is written out in slices); a change on the
// way makes `stale()` true, and a send that sees it gives up with SUPERSEDED rather than save a
// text made of two states. The write then starts again at once. After `maxSuperseded` of those
// in a row it asks for the `whole` document in one go, which a change cannot interrupt.
import { SUPERSEDED } from './bridge.js';

export class Saver {
  constructor({ send, onStatus = () => {}, setTimer = (fn, ms) => setTimeout(fn, ms),
    clearTimer = (t) => clearTimeout(t), now = () => Date.now(), delayMs = 400, maxWaitMs = 2000, maxSuperseded = 3 }) {
    Object.assign(this, { send, onStatus, setTimer, clearTimer, now, delayMs, maxWaitMs, maxSuperseded });
    this.changes = 0;
    this.supersededInARow = 0;
    this.enabled = true;
    this.dirty = false;
    this.timer = null;
    this.firstDirtyAt = 0;
    this.sent = 0;
    this.settled = 0;
    this.waiting = new Map();
    this.status = { state: 'saved', error: null };
  }

  disable(reason) {
    this.enabled = false;
    this.cancelTimer();
    this.setStatus('off', reason);
  }

  // Saving waits, for a moment's work at start: nothing is written, and the status says why
  // without counting as saving being off.
  hold(reason) {
    this.enabled = false;
    this.cancelTimer();
    this.setStatus('held', reason);
  }

  enable() {
    this.enabled = true;
  }

  changed() {
    if (!this.enabled) return;
    this.changes++;
    if (this.timer === null) this.firstDirtyAt = this.now();
    this.dirty = true;
    this.cancelTimer();
    const waited = this.now() - this.firstDirtyAt;
    const delay = Math.max(0, Math.min(this.delayMs, this.maxWaitMs - waited));
    this.timer = this.setTimer(() => { this.timer = null; this.write(); }, delay);
    if (this.status.state !== 'error') this.setStatus('pending', null);
  }

  // Sends any pending change at once; resolves when its reply has come (or at once if nothing waits).
  // `inOneGo` when the page is going away: it has no later turns for the slices.
  flushNow({ inOneGo = false } = {}) {
    if (!this.enabled) return Promise.resolve(false);
    this.cancelTimer();
    if (this.dirty) return this.write({ inOneGo });
    if (this.sent > this.settled) return this.allAnswered();
    return Promise.resolve(this.status.state === 'saved');
  }

  write({ inOneGo = false } = {}) {
    if (!this.enabled) return Promise.resolve(false);
    this.dirty = false;
    const seq = ++this.sent;
    this.setStatus('saving', null);
    const done = this.sendOnce(inOneGo).then((reply) => {
      if (reply === SUPERSEDED) return this.writeAgain(seq);
      this.supersededInARow = 0;
      return this.settle(seq, reply);
    });
    this.waiting.set(seq, done);
    return done;
  }

  // The shell's failure text, or null when it confirmed the save. Whatever the document holds,
  // it starts on its way before write() returns, so that a flush at quitting reaches the shell.
  sendOnce(inOneGo) {
    const changesAtStart = this.changes;
    const whole = inOneGo || this.supersededInARow >= this.maxSuperseded;
    let reply;
    try {
      reply = Promise.resolve(this.send({ stale: () => this.changes !== changesAtStart, whole }));
    } catch (e) {
      reply = Promise.reject(e);
    }
    return reply.then((r) => {
      if (r === SUPERSEDED) return r;
      return r && r.ok === true ? null : (r && r.error) || 'The shell did not confirm the save.';
    }, (e) => (e && e.message) || String(e));
  }

  // A change came while the document was being written out: this write carries it too.
  writeAgain(seq) {
    this.waiting.delete(seq);
    this.supersededInARow++;
    if (seq === this.sent) {
      this.cancelTimer();
      return this.write();
    }
    return this.allAnswered();
  }

  // Whether the data is saved once every write on its way has its answer.
  allAnswered() {
    return Promise.all([...this.waiting.values()]).then(() => this.status.state === 'saved');
  }

  settle(seq, error) {
    this.waiting.delete(seq);
    if (seq < this.settled) return error === null;
    this.settled = seq;
    if (error !== null) {
      // A newer write still on its way carries this data too; otherwise it must be sent again.
      if (seq === this.sent) this.dirty = true;
      this.setStatus('error', error);
    } else if (seq === this.sent && !this.dirty) {
      this.setStatus('saved', null);
    }
    return error === null;
  }

  cancelTimer() {
    if (this.timer !== null) {
      this.clearTimer(this.timer);
      this.timer = null;
    }
  }

  setStatus(state, error) {
    this.status = { state, error };
    this.onStatus(this.status);
  }
}
