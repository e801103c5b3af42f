// Every change is saved as the whole document through the shell's "persist". Changes are gathered
// for a moment (a burst of edits makes one write) but never held longer than `maxWaitMs`.
// A failed write leaves the data in memory and the status shows the shell's text; the next change,
// or flushNow(), writes again. The shell handles messages in order, so a write may be sent while
// an earlier one is still waiting for its reply: the newest reply decides the status.
export class Saver {
  constructor({ serialise, persist, onStatus = () => {}, setTimer = (fn, ms) => setTimeout(fn, ms), clearTimer = (t) => clearTimeout(t),
    now = () => Date.now(), delayMs = 400, maxWaitMs = 2000 }) {
    Object.assign(this, { serialise, persist, onStatus, setTimer, clearTimer, now, delayMs, maxWaitMs });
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
    if (this.timer === null) this.firstDirtyAt = this.now();
    this.dirty = true;
    this.cancelTimer();
    const waited = this.now() - this.firstDirtyAt;
    const delay = Math.max(0, Math.min(this.delayMs, this.maxWaitMs - waited));
    this.timer = this.setTimer(() => { this.timer = null; this.write(); }, delay);
    if (this.status.state !== 'error') this.setStatus('pending', null);
  }

  // Sends any pending change at once; resolves when its reply has come (or at once if nothing waits).
  flushNow() {
    if (!this.enabled) return Promise.resolve(false);
    this.cancelTimer();
    if (this.dirty) return this.write();
    if (this.sent > this.settled) return Promise.all([...this.waiting.values()]).then(() => this.status.state === 'saved');
    return Promise.resolve(this.status.state === 'saved');
  }

  write() {
    if (!this.enabled) return Promise.resolve(false);
    this.dirty = false;
    const seq = ++this.sent;
    this.setStatus('saving', null);
    let text;
    try {
      text = this.serialise();
    } catch (e) {
      this.dirty = true;
      this.settled = seq;
      this.setStatus('error', `The data could not be prepared for saving: ${e.message}`);
      return Promise.resolve(false);
    }
    // Posted before write() returns, so that a flush at quitting reaches the shell in time.
    let reply;
    try {
      reply = Promise.resolve(this.persist(text));
    } catch (e) {
      reply = Promise.reject(e);
    }
    const done = reply
      .then((reply) => (reply && reply.ok === true ? null : (reply && reply.error) || 'The shell did not confirm the save.'),
        (e) => (e && e.message) || String(e))
      .then((error) => {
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
      });
    this.waiting.set(seq, done);
    return done;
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
