// This computer's part in a shared farm, without the files: its clock, its own log's numbering
// and the merge state of everything it has taken. Each change of the farm becomes the next entry
// of this computer's log (and is folded into its own state at once, so that the farm it draws is
// the farm it shows); the entries of the others are folded in as they come, and the farm is drawn
// again from the state: whole the first time, then only the facts that the entries folded in since
// touched, onto the farm drawn before (which may be changed meanwhile only by changes recorded
// here, as the farm the app shows is).
import { entryOfChange } from '../rules/change_log.js';
import { observe, startClock, tick } from '../rules/hlc.js';
import { factKey, foldEntries, newMergeState } from '../rules/merge_state.js';
import { renderChangedFarm, renderFarm } from '../rules/merge_render.js';

export class FarmSharing {
  // `state` is the merge state to carry on from (a new farm shared starts one from its document).
  constructor({ node, state, clock = startClock(), nowMs = Date.now() }) {
    this.node = node;
    this.state = state;
    this.clock = observe(clock, state.latest, nowMs);
    this.drawn = null;
    this.changed = new Set();
  }

  static share(node, doc) {
    const facts = { ...doc };
    delete facts.conflicts;
    return new FarmSharing({ node, state: newMergeState(facts) });
  }

  // The entries of this computer's own log so far.
  get lastNumber() { return this.state.seen[this.node] || 0; }

  // The entry of one change of this farm made here, or null for a change not told edit by edit.
  record(change, nowMs) {
    const { clock, stamp } = tick(this.clock, nowMs, this.node);
    const { [this.node]: own, ...seen } = this.state.seen;
    const entry = entryOfChange(change, { node: this.node, n: (own || 0) + 1, stamp, seen });
    if (!entry) return null;
    this.clock = clock;
    this.#noteChanges([entry]);
    foldEntries(this.state, [entry]);
    return entry;
  }

  // Folds in the entries read from the shared folder (any of them may be known already).
  take(entries, nowMs = Date.now()) {
    const others = entries.filter((e) => e.node !== this.node);
    this.#noteChanges(others.filter((e) => e.n > (this.state.seen[e.node] || 0)));
    const taken = foldEntries(this.state, others);
    this.clock = observe(this.clock, this.state.latest, nowMs);
    return taken;
  }

  // The farm here is known to be the one the state makes (its log holds every change of it): the
  // next drawing starts from it rather than drawing the whole farm again.
  drawnIs(doc) {
    this.drawn = doc;
    this.changed = new Set();
  }

  farm() {
    this.drawn = this.drawn ? renderChangedFarm(this.state, this.drawn, this.changed) : renderFarm(this.state);
    this.changed = new Set();
    return this.drawn;
  }

  // The facts that entries not yet folded in (some may wait for their past) write: drawing them
  // again when they are not folded in yet costs only time.
  #noteChanges(entries) {
    for (const entry of entries) for (const edit of entry.edits) this.changed.add(factKey(edit.part, edit.id));
  }
}
